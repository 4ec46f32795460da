#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "levels/LevelGroupEntry.h"

namespace engine {
class Armature;
class Ref;
}  // namespace engine

// The dental surgery's first scene and the entry layer of its group of four scenes. The clip
// opens the patient's mouth and the view zooms from the body to a close-up head; the tooth knife
// fades the bad tooth out while the good one fades in; the suction tube takes the saliva away.
// After its finish pop-up it stacks Level4_2 into the running scene and stays beneath the later
// scenes, which work on its head and body models; on "ALL_GAME_END" it ends the treatment.
class Level4 : public LevelGroupEntry {
public:
    // True from the construction of this layer; cleared by any scene of the group that is skipped
    // unfinished; the last scene stores its verdict. Read at the group end.
    static bool IsAllGameFinished;

    static constexpr const char* kHeadName = "level4_head_body";
    static constexpr const char* kBodyName = "level4_body";
    static constexpr const char* kHeadFile = "Levels/Level4/level4_head_body/level4_head_body.ExportJson";
    static constexpr const char* kBodyFile = "Levels/Level4/level4_body/level4_body.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level4/Level4_1_tools.csv";
    static constexpr const char* kBackground = "Levels/Level4/Level4_bj.jpg";
    static constexpr const char* kImagesTexture = "Levels/Level4/Level4_image1.png";
    static constexpr const char* kImagesSheet = "Levels/Level4/Level4_image1.plist";
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    // The group end: stored progress 3 marks the first completion, which sets the coin total to 2000
    // and the map position 4; after 0.1 s the body plays "happy", and its end opens the closing room
    // 21 (0.6 s later without one).
    static constexpr GroupEnd kGroupEnd{3, 2000, 4, "happy", 21, 0.1f, true, 0.6f, false};
    // Opacity (of 255) a bad tooth loses, and its good tooth gains, per knife move.
    static constexpr float kToothStep = 4.f;
    // Where the body and the head stand (design points) and how far the zoom lowers the body.
    static constexpr float kBodyX = 320.f;
    static constexpr float kBodyY = 300.f;
    static constexpr float kHeadY = 400.f;
    static constexpr float kZoomDrop = 600.f;

    // Entry 3 of the level creator table: the layer with its loading picture, or null.
    static CustomLevelLayer* create(int model);

    Level4();
    ~Level4() override;

    // Builds the scene once the loads have ended; false (nothing built) without the layout.
    bool init() override;
    // Two slots in the pop-ups, although the bar has three tools.
    int getToolsNumber() override { return 2; }
    int getSceneIndex() override { return 0; }
    bool isLastScene() override { return false; }
    void loadResourcesAsync() override;
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    // No effect, and the framework's hook is not called either.
    void onToolMove(QZTool* tool, const engine::Vec2& previous, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolLeaveRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip, then the hand-over to Level4_2 (clearing IsAllGameFinished when the
    // scene was not finished through its tools).
    void skip() override;

    void initModel();
    void initToolPage();
    // The end of the clip's zoom: the body gives way to the head, the knife is bound to it.
    void changeModel();
    // Stacks Level4_2 into the running scene; this layer stays beneath it.
    void goTo2_2();
    // The group end: the body restored, the first-completion reward, the celebration when every
    // scene was finished through its tools, then the fade to the closing clinic room.
    void backToMapScene1() override;

    // Borrowed: children of the content layer (the head is null until the zoom or a skip).
    engine::Armature* getHead() const { return m_pHead; }
    bool isKnifeWorking() const { return m_bKnifeWorking; }

private:
    // The head from its data at (320, 400), playing its idle movement; the good teeth start unseen.
    void createHead();
    void playHead(int index);
    // A tool other than the knife that reached its target: arrows off, disabled, hidden, use ended.
    void consumeTool(QZTool* tool);
    void enterClip(QZTool* tool, const std::string& rectName);
    void zoomToHead(QZTool* tool, const std::string& rectName);
    void enterSlouch(QZTool* tool, const std::string& rectName);
    void moveToothKnife(QZTool* tool, const std::string& rectName, const engine::Vec2& point);
    // The working movement ends when the knife stops cutting.
    void stopKnifeWork();

    engine::Armature* m_pHead = nullptr;  // borrowed: child of the content layer
    std::string m_headName;
    std::string m_headFile;
    bool m_bKnifeWorking = false;
    bool m_bClipStarted = false;
};
