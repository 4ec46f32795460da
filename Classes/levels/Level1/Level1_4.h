#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "levels/CustomLevelLayer.h"

namespace engine {
class FiniteTimeAction;
class Sprite;
namespace ui {
class ScrollView;
class Widget;
}  // namespace ui
}  // namespace engine

namespace namespaceQZ {
class QZTouchableSprite;
}

class ClipLayer;

// The chest surgery's last scene: four stitches close the chest, a paste covers the wound and a
// gauze chosen from a picker of five is wound on in two passes (rightward, then leftward).
// Level1_3::goTo1_4 creates it and stacks it above the earlier scenes. Its skip decides
// Level1::IsAllGameFinished and, 0.5 s later, hides this layer and posts "ALL_GAME_END", on
// which Level1 ends the group.
class Level1_4 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_6_1.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level1/level1_4_tools.csv";
    static constexpr const char* kBodyFormat = "Levels/Level1/level1_body_%d.jpg";
    static constexpr const char* kAllGameEnd = "ALL_GAME_END";
    static constexpr int kStitches = 4;
    static constexpr int kItemCount = 5;
    static constexpr int kGauzePasses = 2;
    // Drag directions of a gauze pass: only moves of that sign of x count.
    static constexpr int kDragLeft = 3;
    static constexpr int kDragRight = 4;
    // Seconds between skip() and the notification.
    static constexpr float kGroupEndDelay = 0.5f;
    // Tag of the scene's own timed steps on this layer, stopped when the scene is skipped.
    static constexpr int kStepActionTag = 0x1e4;

    // The layer built at once, or null when allocation or init fails.
    static Level1_4* create();

    Level1_4() = default;
    ~Level1_4() override;

    // False (nothing built) without the layout.
    bool init() override;
    // The picker's buttons; every other button goes to the framework.
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    // Level1::IsAllGameFinished and this scene finished through its tools.
    bool isAllSceneFinish() override;
    int getToolsNumber() override { return 3; }
    int getSceneIndex() override { return 3; }
    bool isLastScene() override { return true; }
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The group end: the framework's skip, the treatment's verdict, "ALL_GAME_END" after 0.5 s.
    void skip() override;

    void initWidgets();
    void initPaste();
    void initBinders();
    void initModel();
    void initToolPage();
    void initSpecialTools();
    void showPaste(int index);
    // Starts the next gauze pass (the roll is made on the first).
    void setupGauze();
    void moveGauze(namespaceQZ::QZTouchableSprite* roll, QZTool* tool);

    engine::Sprite* getBody() const { return m_pBody; }
    engine::Sprite* getWound() const { return m_pWound; }
    int getStitchCount() const { return m_iStitchCount; }
    engine::ui::Widget* getItemBox() const { return m_pItemBox; }
    const std::vector<engine::RefPtr<engine::ui::Button>>& getItemButtons() const { return m_itemButtons; }
    namespaceQZ::QZTouchableSprite* getGauzeRoll() const { return m_pGauzeRoll; }
    ClipLayer* getClipLayer() const { return m_pClipLayer; }
    int getGauzePass() const { return m_iGauzePass; }
    int getDragDirection() const { return m_iDragDirection; }
    float getDragSum() const { return m_fDragSum; }
    int getChosenBandage() const { return m_iChosenBandage; }

private:
    // Fills the picker's buttons from "<folder>/items_%d.png" of the sprite-frame cache.
    void fillItems(const char* folder);
    void enterStitches(QZTool* tool, const std::string& rectName);
    void finishStitch(QZTool* tool);
    void dragGauze(const engine::Vec2& delta);
    void runStep(engine::FiniteTimeAction* action);
    QZTool* currentTool() const;

    engine::Sprite* m_pBody = nullptr;   // borrowed: child of the background layer
    engine::Sprite* m_pWound = nullptr;  // borrowed: child of the body picture
    int m_iStitchCount = 0;
    engine::ui::Widget* m_pItemBox = nullptr;       // borrowed: in the layout
    engine::ui::ScrollView* m_pItemList = nullptr;  // borrowed: in the layout
    std::vector<engine::RefPtr<engine::ui::Button>> m_itemButtons;
    namespaceQZ::QZTouchableSprite* m_pGauzeRoll = nullptr;  // borrowed: child of the tools layer
    ClipLayer* m_pClipLayer = nullptr;                       // borrowed: child of the content layer
    int m_iGauzePass = 0;
    int m_iDragDirection = kDragRight;
    float m_fDragSum = 0.f;
    int m_iChosenBandage = 0;
    bool m_bGroupEndQueued = false;  // skip() has scheduled "ALL_GAME_END"
};
