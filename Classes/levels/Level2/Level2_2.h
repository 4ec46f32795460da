#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "levels/CustomLevelLayer.h"

namespace engine {
class Armature;
class Sprite;
}  // namespace engine

namespace namespaceQZ {
class QZArmature;
class QZTouchableSprite;
}  // namespace namespaceQZ

// The heart transplant's second scene: opening the chest. Level2::goTo2_2 creates it and stacks
// it into the running scene above the first scene; it builds itself at once. The knife cuts along
// the guide line, the pliers open the chest (the breastbone armature comes on), the saw cuts the
// breastbone's lines and the tweezers lift three rib pieces onto the plate. After its finish
// pop-up it stacks Level2_3 with a pointer to itself and stays beneath the later scenes, which
// borrow its guide line and cut picture.
class Level2_2 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level2/level2_2_tools.csv";
    static constexpr const char* kBackground = "Levels/Level2/leg_bg1.jpg";
    static constexpr const char* kOpenBackground = "Levels/Level2/bg1.jpg";
    static constexpr const char* kCutterFile = "Levels/Level2/cutter_using/cutter_using.ExportJson";
    static constexpr const char* kCuttingBoneFile = "Levels/Level2/cutting_bone/cutting_bone.ExportJson";
    static constexpr const char* kScarAnimation = "Level1_X_Ray_Anim";
    static constexpr const char* kPliersAnimation = "Level1_X_Ray_Anim1";
    // Seconds each frame of the two opening animations shows.
    static constexpr float kOpeningFrameDelay = 0.6f;

    // The layer built at once, or null when allocation or init fails.
    static Level2_2* create();

    Level2_2() = default;
    ~Level2_2() override;

    // Builds the scene; false (nothing built) without the layout.
    bool init() override;
    int getToolsNumber() override { return 4; }
    int getSceneIndex() override { return 1; }
    bool isLastScene() override { return false; }
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip (clearing Level2::IsAllGameFinished when unfinished), then goTo2_3 once
    // the background is back at scale 1.
    void skip() override;

    void initModel();
    void initToolPage();
    void initSpecialTools();
    // Stacks Level2_3 into the running scene, handing it this layer; this layer stays beneath.
    void goTo2_3();
    // The knife sprite follows downward strokes; the cut grows with them.
    void moveKnife(namespaceQZ::QZTouchableSprite* knife, QZTool* tool);
    void moveScissors(QZTool* tool);
    void showBigBone(QZTool* tool);
    // The end of a tweezers run: the rib piece of rectName goes onto the plate.
    void setToolAnimationDone(namespaceQZ::QZTouchableSprite* sprite, QZTool* tool,
                              const std::string& rectName);

    // Borrowed by the later scenes of the group; children of the background picture, may be null.
    engine::Sprite* getLine() const { return m_pLine; }
    engine::Sprite* getScar() const { return m_pScar; }
    float getCutLength() const { return m_cutLength; }
    engine::Armature* getCutter() const { return m_pCutter; }
    namespaceQZ::QZArmature* getCuttingBone() const { return m_pCuttingBone; }
    engine::Sprite* getPlate() const { return m_pPlate; }
    engine::Sprite* getBgCover() const { return m_pBgCover; }

private:
    // Puts the scar and pliers frame animations into the animation cache unless they are there.
    void createOpeningAnimations();
    void enterKnife(QZTool* tool, const std::string& rectName);
    void enterPliers(QZTool* tool, const std::string& rectName);
    void openChest(QZTool* tool);
    void enterSaw(QZTool* tool, const std::string& rectName);
    void enterTweezers(QZTool* tool, const std::string& rectName);

    float m_cutLength = 0.f;
    engine::Armature* m_pCutter = nullptr;              // borrowed: child of the tools layer
    namespaceQZ::QZArmature* m_pCuttingBone = nullptr;  // borrowed: child of the content layer
    engine::Sprite* m_pPlate = nullptr;                 // borrowed: child of the content layer
    engine::Sprite* m_pBgCover = nullptr;               // borrowed: child of the background picture
    engine::Sprite* m_pLine = nullptr;                  // borrowed: child of the background picture
    engine::Sprite* m_pScar = nullptr;                  // borrowed: child of the background picture
};
