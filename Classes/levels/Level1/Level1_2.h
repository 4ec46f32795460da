#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "levels/CustomLevelLayer.h"

namespace engine {
class FiniteTimeAction;
class Sprite;
}  // namespace engine

namespace namespaceQZ {
class QZTouchableSprite;
}

class Level1;

// The chest surgery's second scene: the x-ray over the chest, then a close-up of the wound from
// which the magnet pulls a sheet of iron, the scalpel's incision and the chest drain. Level1::goTo1_2
// creates it with the entry layer and stacks it above it; the x-ray target is the entry layer's
// body, which the magnet's first touch zooms and hides (the group end restores it). It builds
// itself at once. After its finish pop-up it stacks Level1_3.
class Level1_2 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level1/level1_2_tools.csv";
    static constexpr const char* kImagesTexture = "Levels/Level1/level1_images2.png";
    static constexpr const char* kImagesSheet = "Levels/Level1/level1_images2.plist";
    static constexpr const char* kDrainFile =
        "Levels/Level1/intrathoracic-drain/intrathoracic-drain.ExportJson";
    static constexpr const char* kSheetIronFile = "Levels/Level1/sheet_iron/sheet_iron.ExportJson";
    // The close-up picture, by model index.
    static constexpr const char* kCloseUpFormat = "Levels/Level1/level1_body_%d.jpg";
    static constexpr const char* kXRayAnimation = "Level1_X_Ray_Anim";
    static constexpr const char* kXRaySound = "Sounds/Level3/xray.mp3";
    // Seconds each x-ray frame shows; the picture stays kXRayHold seconds after its last frame.
    static constexpr float kXRayFrameDelay = 0.4f;
    static constexpr float kXRayHold = 1.1f;
    // Seconds of the zoom into the chest, and how far up (points) and how large the body goes.
    static constexpr float kZoomDuration = 0.8f;
    static constexpr float kZoomRise = 400.f;
    static constexpr float kZoomScale = 1.6f;
    // Rightward scalpel drag (points) that opens the whole incision; the scalpel's slope.
    static constexpr float kIncisionLength = 114.f;
    static constexpr float kScalpelSlope = 0.23f;
    // Tag of the scene's own timed steps on this layer, stopped when the scene is skipped.
    static constexpr int kStepActionTag = 0x1e2;

    // The layer built at once, or null when allocation or init fails. entry may be null (then
    // the x-ray has no target and the magnet zooms nothing).
    static Level1_2* create(Level1* entry);

    Level1_2() = default;
    ~Level1_2() override;

    bool isAllSceneFinish() override { return false; }
    int getToolsNumber() override { return 4; }
    int getSceneIndex() override { return 1; }
    bool isLastScene() override { return false; }
    void onExit() override;
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip (clearing Level1::IsAllGameFinished when unfinished), then goTo1_3.
    void skip() override;

    using CustomLevelLayer::init;
    // Builds the scene; false (nothing built) without the layout.
    virtual bool init(Level1* entry);
    void initModel();
    void initToolPage();
    // The scalpel's touch callbacks: rightward drags open the incision.
    void setKnifeEvent(namespaceQZ::QZTouchableSprite* scalpel, QZTool* knife);
    // Stacks Level1_3 into the running scene; this layer hides and stays beneath it.
    void goTo1_3();

    Level1* getEntry() const { return m_pEntry; }
    engine::Sprite* getCloseUp() const { return m_pCloseUp; }
    engine::Sprite* getWound() const { return m_pWound; }
    engine::Sprite* getIncision() const { return m_pIncision; }
    bool isMagnetStarted() const { return m_bMagnetStarted; }
    float getKnifeDragSum() const { return m_fKnifeDragSum; }

private:
    // Onto the layer, tagged so that a skip stops it.
    void runStep(engine::FiniteTimeAction* action);
    // The framework's release: own up hook and the use ended.
    void releaseTool(QZTool* tool);
    engine::Vec2 toTools(const engine::Vec2& world) const;
    void createXRayAnimation();
    void startMagnet(QZTool* tool, const engine::Vec2& point);
    void enterXRay(QZTool* tool, const std::string& rectName);
    void finishXRay(QZTool* tool);
    void enterMagnet(QZTool* tool, const std::string& rectName);
    void finishMagnet(QZTool* tool, engine::Node* magnet, engine::Node* iron);
    void enterKnife(QZTool* tool, const std::string& rectName);
    // The incision at ratio (0 to 1) of its length; a complete cut makes the knife done.
    void cutIncision(QZTool* tool, float ratio, bool complete);
    void enterDrain(QZTool* tool, const std::string& rectName);
    void finishDrain(QZTool* tool, engine::Node* drain);

    Level1* m_pEntry = nullptr;             // borrowed: the entry layer lies beneath in the same scene
    engine::Sprite* m_pCloseUp = nullptr;   // borrowed: child of the background sub-layer
    engine::Sprite* m_pWound = nullptr;     // borrowed: child of the close-up
    engine::Sprite* m_pIncision = nullptr;  // borrowed: child of the close-up
    bool m_bMagnetStarted = false;
    float m_fKnifeDragSum = 0.f;
};
