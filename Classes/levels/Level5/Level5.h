#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "levels/LevelGroupEntry.h"

namespace engine {
class Armature;
class Ref;
}  // namespace engine

namespace namespaceQZ {
class QZTouchableSprite;
}  // namespace namespaceQZ

// The blood test's first scene (the wounds cleaned with potion) and the entry layer of its group
// of five scenes. It owns the patient's body, which the later scenes use through their pointer to
// this layer, and stays beneath them in the running scene. While on the stage it observes
// "ALL_GAME_END", on which it ends the treatment. Chain: Level5 -> Level5_2 -> Level5_3 ->
// Level5_4 -> Level5_5.
class Level5 : public LevelGroupEntry {
public:
    // True from the construction of this layer; cleared by any scene of the group that is skipped
    // unfinished; the last scene stores its final value. Read at the group end.
    static bool IsAllGameFinished;

    static constexpr const char* kBodyName = "level5_body";
    static constexpr const char* kBodyFile = "Levels/Level5/level5_body/level5_body.ExportJson";
    static constexpr const char* kBigVialFile = "Levels/Level5/big_vial/big_vial.ExportJson";
    static constexpr const char* kVial1File = "Levels/Level5/vial_1/vial_1.ExportJson";
    static constexpr const char* kVial2File = "Levels/Level5/vial_2/vial_2.ExportJson";
    static constexpr const char* kVial3File = "Levels/Level5/vial_3/vial_3.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level5/level1_1_tools.csv";
    static constexpr const char* kBackground = "Levels/Level5/level1_bg.jpg";
    static constexpr const char* kImagesTexture = "Levels/Level5/level1_images1.png";
    static constexpr const char* kImagesSheet = "Levels/Level5/level1_images1.plist";
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    // The group end: stored progress 4 marks the first completion, which sets the coin total to 3000
    // and the map position 5; the body plays "happy" and the closing room 22 opens after 1 s.
    static constexpr GroupEnd kGroupEnd{4, 3000, 5, "happy", 22, 1.f, false, 0.f, false};
    // Opacity added to a wound's potion layer per move of the soaked cotton (of 255).
    static constexpr float kPotionStep = 4.f;

    // Entry 4 of the level creator table: the layer with its loading picture, or null.
    static CustomLevelLayer* create(int model);

    Level5();
    ~Level5() override;

    // Builds the scene once the loads have ended; false (nothing built) without the layout.
    bool init() override;
    int getToolsNumber() override { return 3; }
    int getSceneIndex() override { return 0; }
    bool isLastScene() override { return false; }
    void loadResourcesAsync() override;
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip, then the hand-over to Level5_2 (clearing IsAllGameFinished when the
    // scene was not finished through its tools).
    void skip() override;

    // Heals the wounds, removes the big vial and stacks Level5_2; this layer stays beneath it.
    void goTo1_2();
    // Observer of "ALL_GAME_END".
    void allGameEnd(engine::Ref* sender) override;
    // The group end: analytics, the celebration and first-completion reward when every scene was
    // finished through its tools, then the fade to the closing clinic room.
    void backToMapScene1() override;

    void initModel();
    void initToolPage();
    void initSpecialTools();
    // The vial tool gives way to the big vial of potion at its place.
    void changeVialToArmature(QZTool* vial);
    // The loose tweezers carrying the cotton ball to the big vial.
    void setupTweezers();
    // Whether the loose tweezers touch the big vial's bone.
    bool checkTweezers();
    // The tweezers tool comes back with the soaked cotton, bound to the wounds.
    void updateTweezersTool();

    engine::Armature* getBigVial() const { return m_pBigVial; }
    namespaceQZ::QZTouchableSprite* getLooseTweezers() const { return m_pTweezers; }

private:
    void openPrescription(QZTool* vial);
    void pickUpCotton(QZTool* tool);
    void rubWound(QZTool* tool, const std::string& rectName, const engine::Vec2& point);
    QZTool* toolAt(int index) const;

    engine::Armature* m_pBigVial = nullptr;                 // borrowed: child of the content layer
    namespaceQZ::QZTouchableSprite* m_pTweezers = nullptr;  // borrowed: child of the tools layer
};
