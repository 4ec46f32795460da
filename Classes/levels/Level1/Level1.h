#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "levels/LevelGroupEntry.h"

namespace engine {
class Armature;
class FiniteTimeAction;
class Ref;
class Sprite;
}  // namespace engine

namespace namespaceQZ {
class QZArmature;
}

// The chest surgery's first scene (opening the chest) and the entry layer of its group of four
// scenes. It loads its pictures and skeletons asynchronously, then lays the patient on the table
// with a bar of tools: scissors (a lash dragged down), the defibrillator tapped twice, the
// stethoscope, the medicine bottle on a plate, the syringe with its needle tube and, when the bar
// holds it, oxygen. After its finish pop-up it stacks Level1_2 into the running scene and stays
// beneath the later scenes, observing "ALL_GAME_END", on which it ends the treatment.
class Level1 : public LevelGroupEntry {
public:
    // True from the construction of this layer; cleared by any scene of the group that is skipped
    // unfinished; overwritten by the last scene. Read at the group end.
    static bool IsAllGameFinished;

    static constexpr const char* kBodyName = "level1_Body";
    static constexpr const char* kBodyFile = "Levels/Level1/level1_Body/level1_Body.ExportJson";
    static constexpr const char* kLashFile = "Levels/Level1/lash/lash.ExportJson";
    static constexpr const char* kDefibrillatorFile = "Levels/Level1/defibrillator/defibrillator.ExportJson";
    static constexpr const char* kStethoscopeFile = "Levels/Level1/stethoscope/stethoscope.ExportJson";
    static constexpr const char* kNeedleTubeFile = "Levels/Level1/needletube/needletube.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level1/level1_1_tools.csv";
    static constexpr const char* kBackground = "Levels/Level1/level1_bg.jpg";
    static constexpr const char* kImagesTexture = "Levels/Level1/level1_images1.png";
    static constexpr const char* kImagesSheet = "Levels/Level1/level1_images1.plist";
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    // Where the body lies: x in the design area, y from the visible bottom edge.
    static constexpr float kBodyX = 320.f;
    static constexpr float kBodyY = 700.f;
    // The group end: stored progress 1 marks the first completion, which sets the coin total to 500
    // and the map position 2; the body smiles and the closing room 18 opens after 1 s.
    static constexpr GroupEnd kGroupEnd{1, 500, 2, "smile", 18, 1.f, false, 0.f, false};
    // Downward lash drag (points) that cuts the chest; at half of it the cut starts to show.
    static constexpr float kLashCutLength = 200.f;
    // Tag of the scene's own timed steps on this layer, stopped when the scene is skipped.
    static constexpr int kStepActionTag = 0x1e1;

    // Entry 0 of the level creator table: the layer with its loading picture, or null.
    static CustomLevelLayer* create(int model);

    Level1();
    ~Level1() override;

    void onEnterTransitionDidFinish() override;
    // Builds the scene once the loads have ended; false (nothing built) without the layout.
    bool init() override;
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    int getToolsNumber() override { return 4; }
    int getSceneIndex() override { return 0; }
    bool isLastScene() override { return false; }
    void loadResourcesAsync() override;
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip, then the hand-over to Level1_2 (clearing IsAllGameFinished when the
    // scene was not finished through its tools).
    void skip() override;

    void initModel();
    void initToolPage();
    void initSpecialTools();
    // Arms the defibrillator after the scissors: it pulses and waits for two taps.
    void showDefibrillator(QZTool* scissors);
    // Slides the small plate in for the bottle (once).
    void setupPlate();
    // Stacks Level1_2 into the running scene; this layer stays beneath it.
    void goTo1_2();
    // Observer of "ALL_GAME_END": restores the body the later scenes moved, then the group end.
    void allGameEnd(engine::Ref* sender) override;
    // The group end: analytics, the celebration and first-completion reward when every scene was
    // finished through its tools, then the fade to the closing clinic room.
    void backToMapScene1() override;

    namespaceQZ::QZArmature* getLash() const { return m_pLash; }
    namespaceQZ::QZArmature* getNeedleTube() const { return m_pNeedleTube; }
    namespaceQZ::QZArmature* getDefibrillator() const { return m_pDefibrillator; }
    engine::Sprite* getPlate() const { return m_pPlate; }
    bool isLashActive() const { return m_bLashActive; }
    float getLashDragSum() const { return m_fLashDragSum; }
    bool isNeedleTapArmed() const { return m_bNeedleTapArmed; }
    int getDefibrillatorTapCount() const { return m_iDefibrillatorTaps; }
    bool isDefibrillatorReady() const { return m_iDefibrillatorReady != 0; }

private:
    void hideHeartAndMark();
    // Onto the layer, tagged so that a skip stops it.
    void runStep(engine::FiniteTimeAction* action);
    // The release steps: own up hook, the use ended, the tool hidden, the rectangle removed.
    void releaseTool(QZTool* tool, const std::string& rectName);
    // A world point in the indicator layer's space.
    engine::Vec2 toIndicator(const engine::Vec2& world) const;
    engine::Vec2 toTools(const engine::Vec2& world) const;

    void enterScissors(QZTool* tool, const std::string& rectName);
    void moveLash(QZTool* tool, float dy);
    void finishScissors(QZTool* tool);
    bool tapDefibrillator(const engine::Vec2& world);
    void endDefibrillator();
    void enterStethoscope(QZTool* tool, const std::string& rectName);
    void finishStethoscope(QZTool* tool, engine::Node* sprite, engine::Node* stethoscope);
    void enterBottle(QZTool* tool, const std::string& rectName);
    void enterSyringe(QZTool* tool, const std::string& rectName);
    void finishInjection(QZTool* tool);
    void enterOxygen(QZTool* tool, const std::string& rectName);

    namespaceQZ::QZArmature* m_pLash = nullptr;           // borrowed: child of the tools layer
    namespaceQZ::QZArmature* m_pNeedleTube = nullptr;     // borrowed: child of the tools layer
    namespaceQZ::QZArmature* m_pDefibrillator = nullptr;  // borrowed: child of the tools layer
    engine::Sprite* m_pPlate = nullptr;                   // borrowed: child of the content layer
    bool m_bLashActive = false;
    float m_fLashDragSum = 0.f;
    bool m_bNeedleTapArmed = false;
    int m_iDefibrillatorTaps = 0;
    int m_iDefibrillatorReady = 1;
};
