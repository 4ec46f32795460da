#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "levels/CustomLevelLayer.h"

namespace engine {
class Armature;
class FiniteTimeAction;
class Sprite;
}  // namespace engine

namespace namespaceQZ {
class QZTouchableSprite;
}

// The chest surgery's third scene: a close-up of the broken bone. The tweezers lift a bone piece
// away, the pliers squeeze the bone three times (taps on the pliers picture), and the cream tube
// "bb" treats it; its end finishes the scene. Level1_2::goTo1_3 creates it and stacks it into the
// running scene above the earlier scenes; after its finish pop-up it stacks Level1_4.
class Level1_3 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level1/level1_3_tools.csv";
    static constexpr const char* kImagesSheet = "Levels/Level1/level1_images3.plist";
    static constexpr const char* kImagesTexture = "Levels/Level1/level1_images3.png";
    static constexpr const char* kBbFile = "Levels/Level1/bb/bb.ExportJson";
    static constexpr const char* kBackground = "Levels/Level1/level1_bg3.jpg";
    static constexpr int kSqueezes = 3;
    // Tag of the scene's own timed steps on this layer, stopped when the scene is skipped.
    static constexpr int kStepActionTag = 0x1e3;

    // The layer built at once, or null when allocation or init fails.
    static Level1_3* create();

    Level1_3() = default;
    ~Level1_3() override;

    // False (nothing built) without the layout.
    bool init() override;
    bool isAllSceneFinish() override { return false; }
    int getToolsNumber() override { return 3; }
    int getSceneIndex() override { return 2; }
    bool isLastScene() override { return true; }
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip (clearing Level1::IsAllGameFinished when unfinished), then goTo1_4.
    void skip() override;

    void initModel();
    void initToolPage();
    // Stacks Level1_4 into the running scene; this layer hides and stays beneath it.
    void goTo1_4();

    engine::Sprite* getBone() const { return m_pBone; }
    int getPliersSqueezes() const { return m_iPliersSqueezes; }
    namespaceQZ::QZTouchableSprite* getPliers() const { return m_pPliers; }
    engine::Armature* getBb() const { return m_pBb; }

private:
    void enterTweezers(QZTool* tool, const std::string& rectName);
    void enterPliers(QZTool* tool);
    bool tapPliers(const engine::Vec2& world);
    void finishPliers(QZTool* tool);
    void enterBb(QZTool* tool, const std::string& rectName);
    void finishBb(QZTool* tool);
    void runStep(engine::FiniteTimeAction* action);
    engine::Vec2 bonePosition() const;
    engine::Vec2 toTools(const engine::Vec2& world) const;

    engine::Sprite* m_pBone = nullptr;  // borrowed: child of the content layer
    int m_iPliersSqueezes = 0;
    namespaceQZ::QZTouchableSprite* m_pPliers = nullptr;  // borrowed: child of the tools layer
    engine::Armature* m_pBb = nullptr;                    // borrowed: child of the tools layer
};
