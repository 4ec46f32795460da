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
class QZArmature;
}

// The heart transplant's first scene (preparation) and the entry layer of its group of four
// scenes. It loads its pictures and skeletons asynchronously, then lays the patient on the table
// with a bar of tools (its tools CSV decides which and in which order; the lamp finishes the
// scene). After its finish pop-up it stacks Level2_2 into the running scene and stays beneath the
// later scenes, observing "ALL_GAME_END", on which it ends the treatment.
class Level2 : public LevelGroupEntry {
public:
    // True from the construction of this layer; cleared by any scene of the group that is skipped
    // unfinished. Read at the group end.
    static bool IsAllGameFinished;

    static constexpr const char* kBodyName = "level2_Body";
    static constexpr const char* kBodyFile = "Levels/Level2/level2_Body/level2_Body.ExportJson";
    static constexpr const char* kSyringeFile = "Levels/Level2/syringe/syringe.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level2/level2_1_tools.csv";
    static constexpr const char* kBackground = "Levels/Level2/level2_bg.jpg";
    static constexpr const char* kImagesTexture = "Levels/Level2/level2_images1.png";
    static constexpr const char* kImagesSheet = "Levels/Level2/level2_images1.plist";
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    static constexpr const char* kXRayAnimation = "Level2_X_Ray_Anim";
    // The group end: stored progress 0 marks the first completion, which sets the coin total to 180
    // and the map position 1; the body smiles and the closing room 19 opens after 1 s.
    static constexpr GroupEnd kGroupEnd{0, 180, 1, "smile", 19, 1.f, false, 0.f, true};
    // Opacity taken off the ice pack's spot per move inside it (of 255).
    static constexpr float kIcePackStep = 2.f;
    // Seconds each x-ray frame shows; the x-ray picture stays kXRayHold seconds after its last frame.
    static constexpr float kXRayFrameDelay = 0.3f;
    static constexpr float kXRayHold = 1.1f;

    // Entry 1 of the level creator table: the layer with its loading picture, or null.
    static CustomLevelLayer* create(int model);

    Level2();
    ~Level2() override;

    void onExit() override;
    // Builds the scene once the loads have ended; false (nothing built) without the layout.
    bool init() override;
    int getToolsNumber() override { return 5; }
    int getSceneIndex() override { return 0; }
    bool isLastScene() override { return true; }
    void loadResourcesAsync() override;
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip, then the hand-over to Level2_2 (clearing IsAllGameFinished when the
    // scene was not finished through its tools).
    void skip() override;

    void initModel();
    void initToolPage();
    // Stacks Level2_2 into the running scene; this layer stays beneath it.
    void goTo2_2();
    // The group end: analytics, the celebration and first-completion reward when every scene was
    // finished through its tools, then the fade to the closing clinic room.
    void backToMapScene1() override;

    namespaceQZ::QZArmature* getSyringe() const { return m_pSyringe; }
    bool isSyringeReady() const { return m_bSyringeReady; }
    engine::Sprite* getLightSprite() const { return m_pLightSprite; }
    engine::Sprite* getMaskSprite() const { return m_pMaskSprite; }

private:
    // Puts "Level2_X_Ray_Anim" into the animation cache from the scene's sheet.
    void createXRayAnimation();
    // A picture from a file or a sprite frame, anchored top-left at a world point in the content layer.
    engine::Sprite* layPicture(engine::Sprite* sprite, const engine::Vec2& worldPoint, int z);
    void enterHat(QZTool* tool, const std::string& rectName);
    void enterMask(QZTool* tool, const std::string& rectName);
    void enterCloth(QZTool* tool, const std::string& rectName);
    void enterSyringe(QZTool* tool, const std::string& rectName);
    void enterLight(QZTool* tool, const std::string& rectName);
    void enterXRay(QZTool* tool, const std::string& rectName);
    // The syringe's first appearance at rect: touch, movement and frame callbacks, approach.
    void createSyringe(QZTool* tool, const engine::Rect& rect);
    // The end of the injection: the syringe leaves and the tool is done.
    void finishInjection(QZTool* tool);
    // The end of an x-ray picture (or of a step that had none to show).
    void finishXRay(QZTool* tool);
    // Ends the looping sounds of the steps (the x-ray loop and the timed loop).
    void stopStepSounds();

    namespaceQZ::QZArmature* m_pSyringe = nullptr;  // borrowed: child of the tools layer while shown
    bool m_bSyringeReady = false;
    engine::Sprite* m_pLightSprite = nullptr;  // borrowed: child of the content layer
    engine::Sprite* m_pMaskSprite = nullptr;   // borrowed: child of the content layer
};
