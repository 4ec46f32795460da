#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "levels/CustomLevelLayer.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
class ScrollView;
class Widget;
}  // namespace ui
}  // namespace engine

namespace namespaceQZ {
class QZArmature;
}  // namespace namespaceQZ

class Level5;
class Level5_3;

// The blood test's fourth scene: a plaster from the box of five, the blood drawn into the straw
// tap by tap, squeezed onto the glass, the glass under the microscope and the microscope game.
// Level5_3::goTo1_4 creates it and stacks it over the blood-draw layer, whose vein it uses. After
// the finish pop-up it shows the group entry again and stacks Level5_5.
class Level5_4 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_6_1.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level5/level1_4_tools.csv";
    static constexpr int kPlasterCount = 5;

    // The layer built at once, or null when init fails. Neither pointer is owned (may be null).
    static Level5_4* create(Level5* entry, Level5_3* draw);

    Level5_4() = default;
    ~Level5_4() override = default;

    using CustomLevelLayer::init;
    virtual bool init(Level5* entry, Level5_3* draw);
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    // Every scene so far and this one finished through their tools.
    bool isAllSceneFinish() override;
    int getToolsNumber() override { return 4; }
    int getSceneIndex() override { return 3; }
    bool isLastScene() override { return false; }
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool*, const std::string&, const engine::Vec2&) override {}
    void skip() override;

    // Lays the microscope game over the level (z 202).
    void gotoFindBlood();
    // The microscope game was left: the scene finishes 0.5 s later.
    void backFromFindBlood();
    void goTo1_5();

    void initWidgets();
    void initPaste();
    void initModel();
    void initToolPage();
    void initSpecialTools();
    void showPaste(int index);
    void showShelf();
    void setupShelfDrawBlood();
    void extractBlood();
    void updateGlassTool(QZTool* tool);
    void showMicroscope(QZTool* tool);

    Level5* getEntry() const { return m_pEntry; }
    Level5_3* getDrawLayer() const { return m_pDraw; }
    namespaceQZ::QZArmature* getRack() const { return m_pRack; }
    engine::Sprite* getMicroscope() const { return m_pMicroscope; }
    engine::ui::Widget* getPlasterBox() const { return m_pBox; }
    const std::vector<engine::ui::Button*>& getPlasterButtons() const { return m_plasters; }
    bool isStrawTapReady() const { return m_bStrawTap; }
    ToolPageControl* getToolBar() const { return m_pToolBar; }

private:
    void endDrag(QZTool* tool);
    bool tapStraw(const engine::Vec2& point);
    void glassUnderMicroscope();

    Level5* m_pEntry = nullptr;                   // not owned
    Level5_3* m_pDraw = nullptr;                  // not owned; stays in the scene underneath
    namespaceQZ::QZArmature* m_pRack = nullptr;   // child of the content layer until "Extruding" ends
    engine::Sprite* m_pMicroscope = nullptr;      // child of the tools layer
    engine::ui::Widget* m_pBox = nullptr;         // in the layout
    engine::ui::ScrollView* m_pList = nullptr;    // in the layout
    std::vector<engine::ui::Button*> m_plasters;  // in the layout, item order
    bool m_bStrawTap = false;
    ToolPageControl* m_pToolBar = nullptr;  // child of the content layer
};
