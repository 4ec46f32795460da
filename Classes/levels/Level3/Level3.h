#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "levels/LevelGroupEntry.h"

namespace engine {
class Armature;
class Ref;
class Sprite;
}  // namespace engine

namespace namespaceQZ {
class QZTouchableSprite;
}

class ClipLayer;

// The knee surgery's first scene and the entry layer of its group of three scenes. It loads its
// pictures and the patient asynchronously, then lays the patient with a bar of five tools: the
// x-ray and the ice pack on the body, then the knife and two scissors blades on the incision.
// After its finish pop-up it stacks Level3_2 into the running scene and stays beneath the later
// scenes (the last one draws on this layer's patient and incision), observing "ALL_GAME_END", on
// which it ends the treatment.
class Level3 : public LevelGroupEntry {
public:
    // True from the construction of this layer; cleared by a scene of the group that is skipped
    // unfinished; overwritten by the last scene's verdict. Read at the group end.
    static bool IsAllGameFinished;

    static constexpr const char* kBodyName = "level3_body";
    static constexpr const char* kBodyFile = "Levels/Level3/level3_body/level3_body.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level3/level2_1_tools.csv";
    static constexpr const char* kBackground = "Levels/Level3/level3_BG.jpg";
    static constexpr const char* kImagesTexture = "Levels/Level3/level3_images1.png";
    static constexpr const char* kImagesSheet = "Levels/Level3/level3_images1.plist";
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    static constexpr const char* kXRayAnimation = "Level3_X_Ray_Anim";
    // The body bone the incision and the last scene's pictures are placed by.
    static constexpr const char* kIncisionBone = "Layer10";
    static constexpr const char* kHiddenBone = "Layer11";
    // The group end: stored progress 2 marks the first completion, which sets the coin total to 1000
    // and the map position 3; after 0.1 s the body smiles, and the end of the smile opens the closing
    // room 20 (0.6 s later without one).
    static constexpr GroupEnd kGroupEnd{2, 1000, 3, "smile", 20, 0.1f, true, 0.6f, false};
    // Opacity taken off a rubbed bone per move inside it (of 255).
    static constexpr float kIcePackStep = 6.f;
    // Seconds per x-ray frame; the picture stays kXRayHold seconds after its last frame.
    static constexpr float kXRayFrameDelay = 0.4f;
    static constexpr float kXRayHold = 1.1f;
    // Seconds the scissors blades take to part.
    static constexpr float kScissorsTime = 0.9f;

    // Entry 2 of the level creator table: the layer with its loading picture, or null.
    static CustomLevelLayer* create(int model);

    Level3();
    ~Level3() override;

    void onExit() override;
    // Builds the scene once the loads have ended; false (nothing built) without the layout.
    bool init() override;
    int getToolsNumber() override { return 5; }
    int getSceneIndex() override { return 0; }
    bool isLastScene() override { return false; }
    void loadResourcesAsync() override;
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip, then the hand-over to Level3_2 (clearing IsAllGameFinished when the
    // scene was not finished through its tools).
    void skip() override;

    void initModel();
    void initToolPage();
    // The scalpel's touch callbacks: a downward drag cuts.
    void setKnifeEvent(namespaceQZ::QZTouchableSprite* scalpel, QZTool* knife);
    // The blades part and the incision opens; the scene then finishes.
    void moveScissors(QZTool* tool);
    // Resets the incision and stacks Level3_2 into the running scene; this layer stays beneath.
    void goTo2_2();
    // The group end: exit event, first-completion reward, celebration, the closing clinic room.
    void backToMapScene1() override;

    // World position of the centre of the incision bone's display (the zero point without one).
    engine::Vec2 getIncisionPoint() const;
    engine::Sprite* getIncision() const { return m_pIncision; }
    engine::Sprite* getGuideLine() const { return m_pGuideLine; }
    ClipLayer* getGuideClip() const { return m_pGuideClip; }
    engine::Sprite* getFirstBlade() const { return m_pScissors1; }
    engine::Sprite* getSecondBlade() const { return m_pScissors2; }
    namespaceQZ::QZTouchableSprite* getScalpel() const { return m_pScalpel; }
    float getCutDistance() const { return m_cutDistance; }

private:
    void createXRayAnimation();
    void enterXRay(QZTool* tool, const std::string& rectName);
    // The end of the x-ray picture (or of a step that had none to show).
    void finishXRay(QZTool* tool);
    void enterKnife(QZTool* tool, const std::string& rectName);
    void enterScissors1(QZTool* tool, const std::string& rectName);
    void enterScissors2(QZTool* tool, const std::string& rectName);
    // The incision opened: the last step of the scene.
    void finishScissors(QZTool* tool);
    // The world point in the node's space (unchanged without a node).
    static engine::Vec2 toSpace(engine::Node* node, const engine::Vec2& world);

    engine::Sprite* m_pScissors1 = nullptr;  // borrowed: child of the tools layer until skip empties it
    engine::Sprite* m_pScissors2 = nullptr;  // borrowed: as above
    engine::Sprite* m_pIncision = nullptr;   // borrowed: child of the content layer
    engine::Sprite* m_pGuideLine = nullptr;  // borrowed: child of the guide clip layer
    ClipLayer* m_pGuideClip = nullptr;       // borrowed: child of the content layer
    float m_cutDistance = 0.f;
    namespaceQZ::QZTouchableSprite* m_pScalpel = nullptr;  // borrowed: child of the tools layer
    bool m_bGroupEnded = false;                            // backToMapScene1 ran
};
