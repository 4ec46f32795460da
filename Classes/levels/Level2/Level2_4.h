#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "levels/CustomLevelLayer.h"

namespace engine {
class Armature;
class Sprite;
namespace ui {
class Button;
class ScrollView;
class Widget;
}  // namespace ui
}  // namespace engine

namespace namespaceQZ {
class QZArmature;
class QZTouchableSprite;
}  // namespace namespaceQZ

class ClipLayer;
class Level2_2;

// The heart transplant's last scene: closing the chest. Level2_3::goTo2_4 creates it with the
// second scene (which stays in the running scene) and stacks it on top. The rib pieces go back,
// six suture nails fix the breastbone, four stitches close the skin, cream pastes and a gauze
// cover the wound, and a knee picture may finish. Confirming its finish (or skip) decides whether
// the whole treatment was finished through its tools and, 0.5 s later, hides this layer and the
// second scene and posts "ALL_GAME_END", on which the first scene ends the treatment.
class Level2_4 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_6_1.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level2/level2_4_tools.csv";
    static constexpr const char* kBackground = "Levels/Level2/bg1.jpg";
    static constexpr const char* kClosedBackground = "Levels/Level2/leg_bg1.jpg";
    static constexpr const char* kCuttingBoneFile = "Levels/Level2/cutting_bone/cutting_bone.ExportJson";
    static constexpr const char* kSuturerFile =
        "Levels/Level2/suturing_nail_using/suturing_nail_using.ExportJson";
    static constexpr const char* kAllGameEnd = "ALL_GAME_END";
    // Seconds between skip() and the notification.
    static constexpr float kGroupEndDelay = 0.5f;
    // Picker items of one kind.
    static constexpr int kItemCount = 8;

    // The layer built at once, or null when allocation or init fails. level2_2 may be null (then
    // the tools of the cut picture stay unbound).
    static Level2_4* create(Level2_2* level2_2);

    Level2_4() = default;
    ~Level2_4() override;

    using CustomLevelLayer::init;
    // Builds the scene; false (nothing built) without the layout.
    virtual bool init(Level2_2* level2_2);
    void onExit() override;
    // The picker's buttons; every other button goes to the framework.
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    // Level2::IsAllGameFinished and this scene finished through its tools.
    bool isAllSceneFinish() override;
    int getToolsNumber() override { return 4; }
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
    void initKnees();
    void initModel() {}
    void initToolPage();
    void initSpecialTools();
    void showPaste(int item);
    // Lays the gauze and its handle on the closed cut (once); a null tool skips the tool's part.
    void setupGauze(QZTool* tool);
    void moveGauze(namespaceQZ::QZTouchableSprite* handle);
    void showKnee(int item);

    Level2_2* getLevel2_2() const { return m_pLevel2_2; }
    int getStitchCount() const { return m_stitchCount; }
    int getItemKind() const { return m_itemKind; }
    const std::vector<engine::RefPtr<engine::ui::Button>>& getItemButtons() const { return m_itemButtons; }
    engine::ui::Widget* getItemBox() const { return m_pItemBox; }
    ClipLayer* getGauzeClip() const { return m_pGauzeClip; }
    namespaceQZ::QZArmature* getCuttingBone() const { return m_pCuttingBone; }
    engine::Armature* getSuturer() const { return m_pSuturer; }
    engine::Sprite* getGauze() const { return m_pGauze; }
    engine::Sprite* getWoundScar() const { return m_pWoundScar; }
    float getGauzeDrag() const { return m_gauzeDrag; }
    int getPasteCount() const { return m_pasteCount; }
    int getBinderItem() const { return m_binderItem; }
    int getKneeLevel() const { return m_kneeLevel; }

private:
    // Fills the picker's buttons from "<folder>/items_%d.png" of the sprite-frame cache.
    void fillItems(const char* folder);
    // The registered tool at m_iCurrentTool, or null past the last one.
    QZTool* currentTool() const;
    void enterRib(QZTool* tool, const std::string& rectName);
    void enterNail(QZTool* tool, const std::string& rectName);
    void enterStitches(QZTool* tool, const std::string& rectName);
    // The end of one stitch: the wound shows one more; the fourth completes the tool.
    void finishStitch(QZTool* tool);
    // The end of one nail run at rectName; the last one closes the chest.
    void finishNail(QZTool* tool, const std::string& rectName);
    // Where pastes go on the cut (world points), or false without a cut picture.
    bool pastePoint(int index, float pasteHeight, engine::Vec2* world) const;

    Level2_2* m_pLevel2_2 = nullptr;  // borrowed: stays in the running scene beneath this layer
    int m_stitchCount = 0;
    engine::ui::Widget* m_pItemBox = nullptr;         // borrowed: in the layout
    engine::ui::ScrollView* m_pItemScroll = nullptr;  // borrowed: in the layout
    std::vector<engine::RefPtr<engine::ui::Button>> m_itemButtons;
    int m_itemKind = 0;
    ClipLayer* m_pGauzeClip = nullptr;                  // borrowed: child of the content layer
    engine::Sprite* m_pBgCover = nullptr;               // borrowed: child of the background picture
    namespaceQZ::QZArmature* m_pCuttingBone = nullptr;  // borrowed: child of the content layer
    engine::Armature* m_pSuturer = nullptr;             // borrowed: child of the tools layer
    engine::Sprite* m_pGauze = nullptr;                 // borrowed: child of the gauze clip
    engine::Sprite* m_pWoundScar = nullptr;             // borrowed: child of the background picture
    float m_gauzeDrag = 0.f;
    int m_pasteCount = 0;
    int m_binderItem = 0;
    int m_kneeLevel = 0;
    bool m_bGroupEndQueued = false;  // skip() has scheduled "ALL_GAME_END"
};
