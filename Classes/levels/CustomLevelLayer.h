#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "libs/BaseGameLayer.h"

namespace engine {
class Armature;
class Bone;
class Layer;
class Node;
class Sprite;
class Texture2D;
namespace ui {
class Text;
}
}  // namespace engine

class QZTool;
class SpaTool;
class ToolPageControl;
class QRVMoreGameButton;
class CustomLevelLayer;

// Makes a treatment's first scene layer for a model index (initAsync already run), or null.
using LevelCreator = CustomLevelLayer* (*)(int model);

// The base layer of every surgery scene: asynchronous loading and the build once every load has
// ended, the tools and indicator layers, the touch barrier, the coin and gem counters, tool
// registration and tool-done, hint arrows, the finish flow, skipping and the exits.
//
// A scene derives from it, answers the three pure queries, overrides the tool hooks it needs and
// builds itself in init() (through initWithUI) once its loads have ended.
class CustomLevelLayer : public namespaceQZ::BaseGameLayer {
public:
    // Where a hint arrow points (the arrow picture points down unrotated; its tip is its anchor).
    enum Direction {
        DIRECTION_UP = 1,
        DIRECTION_DOWN = 2,
        DIRECTION_LEFT = 3,
        DIRECTION_RIGHT = 4,
        DIRECTION_RIGHT_UP = 5,
        DIRECTION_RIGHT_DOWN = 6,
        DIRECTION_LEFT_DOWN = 7,
        DIRECTION_LEFT_UP = 8,
    };

    // Action tags: the active tool's pulse (and setNodeScale), the opacity steps.
    static constexpr int PULSE_ACTION_TAG = 1952;
    static constexpr int FADE_ACTION_TAG = 1949;
    static constexpr int SHOW_ACTION_TAG = 1954;
    // Tag of a yes/no or achievement pop-up laid on the layer (z 200).
    static constexpr int POPUP_TAG = 1000;
    static constexpr int POPUP_Z = 200;
    static constexpr int TOOLS_LAYER_Z = 51;
    static constexpr int INDICATOR_LAYER_Z = 52;
    static constexpr int NEW_SCENE_Z = 202;
    static constexpr int LEVEL_COUNT = 6;

    // Rows of "Levels/Level_info.csv" by key "level%d_%d" (level index + 1, scene index + 1): a
    // list of text values, one per column after the key. Filled by the first layer constructed.
    static engine::ValueMap LEVEL_INFO;
    // The music of every level layer.
    static std::string m_BgMusic;
    // Indexed by level index 0 to 5; an entry may be null until its group exists.
    static LevelCreator LEVEL_CREATOR_LIST[LEVEL_COUNT];

    // Clamps the level into 0..5, records level and model, and answers the creator's layer (or null).
    static CustomLevelLayer* getLevelLayer(int level, int model);
    static int getCurrentLevelIndex();
    static int getCurrentModelIndex();
    // The level table file; read once per process (while LEVEL_INFO is empty).
    static constexpr const char* kLevelInfoFile = "Levels/Level_info.csv";
    // The reward of tool k (from 1) of a table row; 0 for a missing row or cell.
    static int getToolReward(const std::string& key, int k);

    CustomLevelLayer();
    ~CustomLevelLayer() override;

    // --- engine and base-class hooks ---
    void onEnter() override;
    void onExit() override;
    // Builds the scene once the loads have ended (then stops itself).
    void update(float dt) override;
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void uiCheckboxCallback(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;
    int getLevelScore() override;
    int getLevelEvaluation() override;
    bool isGameSuccess() override;
    // Both answer true and change nothing.
    bool pauseGame() override;
    bool resumeGame() override;
    void resetGame() override;
    // pauseGame(), then the root widget is disabled.
    void finishGame() override;
    void nextLevel() override;

    // --- the contract of the scene classes ---
    // The last scene of a group answers whether every scene was finished through its tools.
    virtual bool isAllSceneFinish();
    using namespaceQZ::QZWidgetLayer::initAsync;
    // Keeps the model index and shows the loading picture; false without "ui_loading.jpg".
    virtual bool initAsync(int model);
    using namespaceQZ::BaseGameLayer::initWithUI;
    // The layout (an empty name: none), the tools and indicator layers, the counters, the touch
    // barrier and, with a "btn_skip", the more-games button.
    virtual bool initWithUI(const std::string& file);
    virtual void loadImageEnd();
    virtual void loadAmartureFileEnd(float progress);
    // Tools shown in the finish and achievement pop-ups (room for 6).
    virtual int getToolsNumber() = 0;
    // The scene's place in its group, from 0.
    virtual int getSceneIndex() = 0;
    virtual bool isLastScene() = 0;
    // Queues the shared level sheets; entry scenes call this and queue their own loads.
    virtual void loadResourcesAsync();
    virtual bool isLoadEnd();
    // One pending load: the texture (null on failure) goes to the callback after loadImageEnd().
    virtual void addImageAsync(const std::string& file,
                               const std::function<void(engine::Texture2D*)>& callback);
    // One pending load: member runs on target (kept alive until then) when the file has loaded.
    virtual void addArmatureFileInfoAsync(const std::string& file, CustomLevelLayer* target,
                                          void (CustomLevelLayer::*member)(float));

    virtual void onSpaToolDown(SpaTool* tool, const engine::Vec2& point);
    virtual void onSpaToolUp(SpaTool* tool, const engine::Vec2& point);
    virtual void onSpaToolMove(SpaTool* tool, const engine::Vec2& previous, const engine::Vec2& point);
    virtual void onSpaToolEnterRect(SpaTool* tool, const std::string& rectName, const engine::Vec2& point);
    virtual void onSpaToolMoveInRect(SpaTool* tool, const std::string& rectName, const engine::Vec2& point);
    virtual void onSpaToolLeaveRect(SpaTool* tool, const std::string& rectName, const engine::Vec2& point);

    // Frees unused frames and textures and fades (1 s) to the map, or to clinic room roomId.
    virtual void backToMapScene(bool toMap, int roomId);

    // What the end of a treatment differs in from group to group.
    struct GroupEnd {
        // The stored progress that makes this end the treatment's first completion (-1: the end
        // pays nothing), the coin total then stored (set, not added) and the map position then
        // written into MapScene::s_whichLevelCompleted.
        int firstCompletionProgress;
        int coins;
        int mapPosition;
        const char* celebration;  // the body's movement, played once
        int roomId;               // the clinic room with the closing caption
        // Seconds before the room; with roomAfterCelebration, before the celebration, whose end
        // then leads to the room (unfinishedDelay seconds later when nothing celebrates).
        float delay;
        bool roomAfterCelebration;
        float unfinishedDelay;
        // The finish event goes out before the reward is stored (otherwise after it).
        bool finishEventFirst;
    };
    // The end of a treatment: the exit event; when every scene was finished through its tools
    // (allFinished), the first-completion reward and the finish event (in the group's order),
    // the body's celebration with fireworks and the done sound; then the fade to the closing
    // clinic room (once).
    void endGroup(const GroupEnd& end, bool allFinished, engine::Armature* body);

    // Tool hooks, called through BonesLogic. Scenes call the base first, as a rule.
    // Down: stops the tool's pulse and points arrows at its rectangles.
    virtual void onToolDown(QZTool* tool, const engine::Vec2& point);
    // Up: stops the tool's actions, removes every arrow and the loop sound.
    virtual void onToolUp(QZTool* tool, const engine::Vec2& point);
    virtual void onToolMove(QZTool* tool, const engine::Vec2& previous, const engine::Vec2& point);
    virtual void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point);
    virtual void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point);
    virtual void onToolLeaveRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point);

    virtual void gameOver();
    // Once until the finish pop-up closes: after delay seconds the finish pop-up (z 200).
    virtual void setGameFinish(bool skipped, float delay);
    // Removes arrows, tool-layer nodes and the pop-up, disables tools and widgets. Scenes call
    // this first, then hand over to the next scene or end the group.
    virtual void skip();
    virtual void onEnterBackground(engine::Ref* object);
    virtual void onEnterForeground(engine::Ref* object);
    virtual void sendExitEvent();
    virtual void sendFinishEvent();

    // Drag tool: false while it has rectangles; otherwise done (with a done picture unless the
    // name is empty).
    virtual bool setToolDone(SpaTool* tool, const std::string& doneImage, bool isSpriteFrame);
    // False while the tool has rectangles; otherwise the tool is disabled, its use ended, the
    // arrows removed and one more tool counted. A null tool only removes arrows and counts.
    virtual bool setToolDone(QZTool* tool);
    // setToolDone, then with playSound the done sound and switchTool(selectedLook); the
    // achievement icon wiggles. False (and nothing done) while the tool has rectangles.
    virtual bool setToolDoneWithoutImage(QZTool* tool, bool playSound, bool selectedLook);
    virtual bool setToolDoneWithoutImage(SpaTool* tool, bool switchToNext);
    // Disables the current tool and moves on to the next one.
    virtual void skipCurrentTool();

    // setToolDone with no tool (the two tool kinds make a plain null ambiguous).
    bool setToolDone(std::nullptr_t) { return setToolDone(static_cast<QZTool*>(nullptr)); }

    // --- operations every scene uses ---
    // true after a finish through the tools, false after a skip and before any finish.
    bool isGameFinish() const { return m_bGameFinish; }
    // The coin and gem counters from the stored totals.
    void refreshUI();
    void refreshMyUI(engine::Ref* object);

    // Registers a bar tool (the first one pulses).
    void initToolDelegate(QZTool* tool, int index);
    void initToolDelegate(SpaTool* tool, int index);
    // The next registered tool becomes active (with its selected picture when selectedLook).
    void switchTool(bool selectedLook);
    void switchSpaTool(bool useSecondPicture);
    void showToolAction(QZTool* tool);
    QZTool* getToolByName(const std::string& name) const;
    // Takes the tools off the screen; the list keeps them.
    void clearTool();
    void clearSpaTool();

    // An arrow at point (in the indicator layer's space), or null without "arrow.png".
    engine::Sprite* showIndicator(const engine::Vec2& point, Direction direction, const std::string& name);
    // An arrow beside a world rectangle, pointing at it from the side nearer the screen edge.
    engine::Sprite* showIndicator(const engine::Rect& rect, const std::string& name, bool closer, bool shift);
    // An arrow pointing down at the top of the tool.
    engine::Sprite* showIndicator(QZTool* tool);
    void showIndicator(SpaTool* tool);
    void showIndicator(const std::string& toolName);
    // The empty name removes every arrow; another removes the first arrow of that name.
    void dismissIndicator(const std::string& name);

    void createTableAndPlate();
    // The table and plate, this layer as the tool manager's, then the bar of the tools CSV `file`
    // (200 points high, pages `spacing` apart from the visible centre moved `originShift` along x)
    // with its bottom centre at (visible centre x, 170) in the content layer at z 100 (`tag`),
    // not draggable unless `keepDrag`. Null, logged for `owner`, when the CSV gives no bar.
    ToolPageControl* makeToolBar(const std::string& file, const char* owner, float spacing, int tag = -1,
                                 bool keepDrag = false, float originShift = 0.f);
    void createTable();
    void add2ToolsLayer(engine::Node* node, int zOrder, int tag);
    // A tool's working armature in the tools layer: made from `armatureName` and named `nodeName`
    // the first time, shown again after that. `slot` keeps it (borrowed: a child of the tools
    // layer); it stays null while the armature cannot be made.
    engine::Armature* showToolArmature(engine::Armature*& slot, const std::string& armatureName,
                                       const std::string& nodeName);
    // The x-ray picture: a sprite of the first frame of the cached animation `animationName`, named
    // `pictureName`, in the tools layer at z 200 (`tag`) at `world`. It plays the animation once and
    // stays 1.1 s more while the x-ray sound loops, then goes and `done` runs. Null, with nothing
    // shown or played, when the cache has no such animation.
    engine::Sprite* showXRayPicture(const std::string& animationName, const std::string& pictureName,
                                    const engine::Vec2& world, int tag, const std::function<void()>& done);
    // Ends the x-ray's looping sound, if it plays.
    void stopXRaySound();
    // The stitch: the sprite frame `frameName`, named `pictureName`, in the tools layer at z 0 (`tag`)
    // at `world`, turned 10 degrees; in 0.5 s it turns back 90 degrees and moves 10 points right,
    // then goes and `done` runs. Then, either way, the tool is hidden and let go and the needle
    // sounds. Null, and `done` not run, when the frame is missing.
    engine::Sprite* showStitch(QZTool* tool, const std::string& frameName, const std::string& pictureName,
                               const engine::Vec2& world, int tag, const std::function<void()>& done);
    // As dismissIndicator, on the tools layer.
    void resetToolsLayer(const std::string& name);
    // The next scene of the group goes on top of this one (z 202).
    void addNewScene(engine::Node* node);
    void removeMoreGameButton();

    // The bar turns to its next page in 0.2 s and tells its page callback (nothing on the last
    // page or without a bar).
    void turnToolBar();
    // The bar turns to its next page in `seconds`, without the page callback (nothing on the
    // last page or without a bar).
    void turnToolBarIn(float seconds);
    // Opacity steps: the new opacity, or -1 without a node (or a bone without display).
    int fadeNode(engine::Node* node, float step);
    int fadeBone(engine::Bone* bone, float step);
    int showNode(engine::Node* node, float step);
    int showBone(engine::Bone* bone, float step);
    // Every 0.1 s the opacity goes down (up) by step until it reaches target (0 to 255); then
    // the callback (may be empty) runs once.
    void fadeBoneAuto(engine::Bone* bone, float step, const std::function<void()>& callback);
    void fadeBoneTo(engine::Bone* bone, int target, float step, const std::function<void()>& callback);
    void fadeNodeTo(engine::Node* node, int target, float step, const std::function<void()>& callback);
    void showBoneTo(engine::Bone* bone, int target, float step, const std::function<void()>& callback);
    // A pulse (tag 1952), unless one runs already.
    void setNodeScale(engine::Node* node);
    // count <= 0: the bone of that name; else the bones "<name>_1" .. "<name>_<count>".
    void setBoneVisible(engine::Armature* armature, const std::string& name, int count, bool visible);

    // Registers the bar's tools and shows only its first page.
    void initPageTools();
    engine::Layer* getPage(int index) const;
    // Slides the bar to its next page after delay seconds; before(page) and after(page) get the
    // page index + 1 of the page shown when the slide started.
    void showNextPage(float delay, const std::function<void(int)>& before,
                      const std::function<void(int)>& after);

    // Registered bar tools in registration order (for scenes and tests).
    std::size_t getToolCount() const { return m_tools.size(); }
    QZTool* getToolAt(std::size_t index) const;
    int getDoneToolCount() const { return m_iDoneToolCount; }
    int getCurrentToolIndex() const { return m_iCurrentTool; }
    engine::Layer* getIndicatorLayer() const { return m_pIndicatorLayer; }
    engine::Layer* getToolsLayer() const { return m_pToolsLayer; }
    bool isFinishStarted() const { return m_bFinishStarted; }
    int getSceneIndexValue() const { return m_iSceneIndex; }
    QRVMoreGameButton* getMoreGameButton() const { return m_pMoreGameButton; }
    int getLoadingCount() const { return m_iLoadingCount; }

    // The finish pop-up's close callback.
    void clearFinishStarted() { m_bFinishStarted = false; }

protected:
    engine::Sprite* m_pLoadingSprite = nullptr;  // child at z 200 while loads are pending
    bool m_bLoadStarted = false;
    std::vector<engine::RefPtr<QZTool>> m_tools;  // retained, registration order
    std::vector<engine::RefPtr<SpaTool>> m_spaTools;
    engine::Layer* m_pIndicatorLayer = nullptr;  // child at z 52: the hint arrows
    engine::Layer* m_pToolsLayer = nullptr;      // child at z 51: scene nodes of the tools
    int m_iCurrentTool = 0;
    int m_iSceneIndex = 0;
    int m_iDoneToolCount = 0;
    int m_iModelIndex = 0;
    bool m_bFinishStarted = false;
    int m_iLoadingCount = 0;
    ToolPageControl* m_pToolPageControl = nullptr;  // in the content layer; set by the scene
    bool m_bPageMoving = false;
    QRVMoreGameButton* m_pMoreGameButton = nullptr;  // retained by the layer
    bool m_bShowCrossAds = false;
    engine::ui::Text* m_pTextCoin = nullptr;
    engine::ui::Text* m_pTextGem = nullptr;
    unsigned int m_xRaySoundId = 0;  // the x-ray's looping effect while its picture shows
    bool m_bLeavingGroup = false;    // endGroup's way to the closing room has started

private:
    // The achievement icon's wiggle and particle after a tool is done.
    void wiggleAchievementIcon();
    // Shows a yes/no pop-up with text; yes runs onYes, no resumes the game.
    void showYesNoPopup(const std::string& text, const std::function<void()>& onYes);
    static void fillLevelInfo();
    // The stored first-completion reward, when the stored progress says this is the first one.
    static void payFirstCompletion(const GroupEnd& end);
    // The finish event, and the reward after it where the group orders it so.
    void finishGroup(const GroupEnd& end);
    // The celebration, the fireworks and the done sound; true while the body plays the
    // celebration.
    bool celebrateGroupEnd(const GroupEnd& end, engine::Armature* body);
    void leaveGroup(int roomId);
    void stepNodeTo(engine::Node* node, int target, float step, bool fading, int tag,
                    const std::function<void()>& callback);

    static int s_currentLevelIndex;
    static int s_currentModelIndex;
};

// The body of a group entry's create(int model): makes a T, runs its initAsync(model) and
// autoreleases it; null (and nothing left behind) when either fails.
template <typename T>
CustomLevelLayer* createLevel(int model) {
    auto* layer = new (std::nothrow) T();
    if (!layer) return nullptr;
    if (!layer->initAsync(model)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
