#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "levels/CustomLevelLayer.h"

namespace engine {
class Armature;
class Sprite;
}  // namespace engine

namespace namespaceQZ {
class QZTouchableSprite;
}  // namespace namespaceQZ

class Level5;

// The blood test's third scene: the blood draw on a close-up of the arm. Level5_2::goTo1_3
// creates it with the group entry and stacks it into the running scene; it builds itself at once.
// Bar (its tools CSV, in this order): tourniquet, alcohol bottle, swab, blood needle, tube. After
// the finish pop-up it stacks Level5_4 and stays underneath in its finished look (arm overlay,
// opaque vein and alcohol patch), which the analysis scene draws over.
class Level5_3 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level5/level1_3_tools.csv";
    static constexpr const char* kImagesSheet = "Levels/Level5/level1_images3.plist";
    static constexpr const char* kImagesTexture = "Levels/Level5/level1_images3.png";
    static constexpr const char* kBottleFile = "Levels/Level5/AlcoholBottle/AlcoholBottle.ExportJson";
    static constexpr const char* kNeedleFile = "Levels/Level5/Blood_needle/Blood_needle.ExportJson";
    static constexpr const char* kRackFile = "Levels/Level5/draw_blood/draw_blood.ExportJson";
    static constexpr const char* kBackground = "Levels/Level5/level1_bg3.png";
    static constexpr const char* kArmOverlay = "Levels/Level5/level1_3Bg1.png";

    // The layer built at once, or null when init fails. entry is not owned (may be null).
    static Level5_3* create(Level5* entry);

    Level5_3() = default;
    ~Level5_3() override;

    using CustomLevelLayer::init;
    // Builds the scene; false when the layout cannot be loaded.
    virtual bool init(Level5* entry);
    bool isAllSceneFinish() override { return false; }
    int getToolsNumber() override { return 5; }
    int getSceneIndex() override { return 2; }
    bool isLastScene() override { return false; }
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip, then the hand-over to Level5_4 (clearing Level5::IsAllGameFinished
    // when the scene was not finished through its tools).
    void skip() override;

    // Finished look of the arm, then Level5_4 stacked into the running scene.
    void goTo1_4();

    void initModel();
    void initToolPage();
    void initSpecialTools();
    // The tourniquet lies on the arm: a tap tightens it, then the vein can be rubbed.
    void setupTape(QZTool* tool);
    void showHand();
    void changeBottlelToArmature(QZTool* tool);
    void updateSwabTool(QZTool* tool);
    void showShelf(QZTool* tool);

    Level5* getEntry() const { return m_pEntry; }
    engine::Sprite* getArmOverlay() const { return m_pArmOverlay; }
    namespaceQZ::QZTouchableSprite* getAlcohol() const { return m_pAlcohol; }
    namespaceQZ::QZTouchableSprite* getTourniquet() const { return m_pTourniquet; }
    namespaceQZ::QZTouchableSprite* getVein() const { return m_pVein; }
    engine::Sprite* getHand() const { return m_pHand; }
    engine::Armature* getBottle() const { return m_pBottle; }
    engine::Armature* getNeedle() const { return m_pNeedle; }
    engine::Armature* getRack() const { return m_pRack; }
    bool isVeinRubbing() const { return m_bVeinRub; }
    ToolPageControl* getToolBar() const { return m_pToolBar; }

private:
    // Runs the up hook with the zero point, hides the tool and ends its use.
    void endDrag(QZTool* tool);
    void rubVein(QZTool* tool);
    void dipSwab(QZTool* tool);
    void disinfect(QZTool* tool, const std::string& rectName, const engine::Vec2& point);
    void prick(QZTool* tool);
    void fitTube(QZTool* tool, const std::string& rectName);
    engine::Vec2 overlayCentre() const;

    Level5* m_pEntry = nullptr;                               // not owned; stays in the scene
    engine::Sprite* m_pArmOverlay = nullptr;                  // child of the background layer
    namespaceQZ::QZTouchableSprite* m_pAlcohol = nullptr;     // child of the content layer
    namespaceQZ::QZTouchableSprite* m_pTourniquet = nullptr;  // child of the content layer
    namespaceQZ::QZTouchableSprite* m_pVein = nullptr;        // child of the content layer
    engine::Sprite* m_pHand = nullptr;                        // child of the tools layer
    engine::Armature* m_pBottle = nullptr;                    // child of the content layer
    engine::Armature* m_pNeedle = nullptr;                    // child of the tools layer
    engine::Armature* m_pRack = nullptr;                      // child of the content layer
    bool m_bVeinRub = false;
    ToolPageControl* m_pToolBar = nullptr;  // child of the content layer
};
