/*
 * Plays the whole game without a display or Java, by sending touches to a desktop Host and running
 * its frames, so that a long run can be measured. A run goes start, toMap, any number of
 * playTreatment calls, toChooser, any number of playMiniGame calls, then stop; each step expects
 * the screen on which the one before it ended. Soak::Impl does the work: its waits and gestures
 * advance the game frame by frame, and between begin and end they note the screens passed and the
 * closing sounds. Failures travel as texts, where an empty one means success.
 */
#include "tests/soak/Soak.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "desktop/GameHooks.h"
#include "desktop/Host.h"
#include "desktop/SceneQuery.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Bone.h"
#include "levels/CustomLevelLayer.h"
#include "levels/CustomLevelLayerPopups.h"
#include "levels/Level2/Level2.h"
#include "levels/Level2/Level2_4.h"
#include "libs/QZArmature.h"
#include "libs/ScrollMap.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "screens/MapScene.h"

namespace soak {
namespace {

using engine::Vec2;

// The sounds that close a step: a tool done, a scene done, a game over.
const std::set<std::string> kEndSounds = {"Sounds/Public/done.mp3", "Sounds/Public/alldone.mp3",
                                          "MiniGames/Sounds/gameover.mp3"};

engine::Scene* runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}

// Looks at direct children only, from last to first, so the later one wins when two match. The
// cast also accepts subclasses, which is how CustomLevelLayer finds whichever treatment scene is
// showing.
template <class T>
T* childOfRunningScene() {
    engine::Scene* scene = runningScene();
    if (!scene) return nullptr;
    const auto& children = scene->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto* found = dynamic_cast<T*>(*it)) return found;
    return nullptr;
}

// Null both for a missing layer and for a layer that has no pop-up yet, so it can be polled as a
// condition.
FinishLayer* finishPopupIn(engine::Node* layer) {
    if (!layer) return nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* popup = dynamic_cast<FinishLayer*>(child)) return popup;
    return nullptr;
}

// The tool the bar offers now: the first enabled one with targets left.
QZTool* activeTool() {
    for (Tool* tool : ToolManager::getInstance()->getTools()) {
        auto* qz = dynamic_cast<QZTool*>(tool);
        if (qz && qz->isEnable() && qz->isVisible() && qz->m_pNormalSprite && qz->getBoneRectCount() > 0)
            return qz;
    }
    return nullptr;
}

}  // namespace

// Holds the game and the scripts that play it. Time is counted in frames, 60 to the second, so a
// wait runs the game forward instead of sleeping.
struct Soak::Impl {
    std::unique_ptr<desktop::Host> host;
    std::string dataDir;
    bool started = false;
    bool recording = false;
    PlayRecord record;

    // Waits and gestures all come through here, so a screen that is on top for a single frame is
    // still recorded. Repeats in a row collapse, while a return is kept: A, A, B, A becomes A, B,
    // A. An empty name is skipped.
    void frame() {
        host->frame();
        if (!recording) return;
        const std::string& top = host->topLayerName();
        if (!top.empty() && (record.scenes.empty() || record.scenes.back() != top))
            record.scenes.push_back(top);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Adding 0.5 rounds to the nearest frame, so that a product just under 18 gives 18 and not 17.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    // Frames until `ready` has held for `hold` seconds; false after `timeout` seconds.
    bool waitFor(const std::function<bool()>& ready, double timeout, double hold = 0.0) {
        const int holdFrames = static_cast<int>(hold * 60.0 + 0.5);
        int held = 0;
        // The hold counts against the timeout, so the timeout must be the longer of the two. A
        // timeout of 2 s allows 120 checks, each made before its frame.
        for (int i = 0; i < static_cast<int>(timeout * 60.0); ++i) {
            if (ready()) {
                // With a hold of 0.3 s this needs 18 frames, that is 19 good checks in a row, and
                // one bad check starts the count again. With no hold the first good check returns
                // before any frame has run.
                if (held++ >= holdFrames) return true;
            } else {
                held = 0;
            }
            frame();
        }
        return false;
    }

    // Searched afresh on each call, since a node may be gone after any frame.
    engine::Node* visible(const std::string& name) const {
        return desktop::findVisibleNode(runningScene(), name);
    }
    bool topIs(const std::string& name) const { return host->topLayerName() == name; }

    void touch(engine::TouchPhase phase, const Vec2& p) { host->touch(phase, p); }
    void tap(const Vec2& p) {
        touch(engine::TouchPhase::Began, p);
        // The finger stays down for a tenth of a second, and the frame after the release lets the
        // game react before the caller looks.
        frames(6);
        touch(engine::TouchPhase::Ended, p);
        frames(1);
    }
    // True means only that a tap was made at the node's centre, not that the node reacted. Callers
    // check the effect themselves.
    bool tapNode(const std::string& name) {
        engine::Node* node = visible(name);
        if (!node) return false;
        tap(desktop::worldCenter(node));
        return true;
    }
    // A finger from `from` along `delta` in `moves` moves, one a frame.
    void stroke(const Vec2& from, const Vec2& delta, int moves) {
        // The path is split evenly: a delta of -500 in 25 moves shifts the finger by 20 each
        // frame.
        touch(engine::TouchPhase::Began, from);
        frame();
        Vec2 p = from;
        for (int i = 0; i < moves; ++i) {
            p = p + Vec2(delta.x / moves, delta.y / moves);
            touch(engine::TouchPhase::Moved, p);
            frame();
        }
        touch(engine::TouchPhase::Ended, p);
        frame();
    }
    // Waits for `name` to show on a top layer of that class, then taps it until the top changes.
    bool tapToLeave(const std::string& top, const std::string& name, double timeout) {
        if (!waitFor([&] { return topIs(top) && visible(name); }, timeout, 0.3)) return false;
        // A tap can come too early to count, so it is repeated up to four times with 2 s for each.
        // The result of tapNode is ignored because the button may already be gone while the screen
        // is still changing; only the change of the top layer decides.
        for (int attempt = 0; attempt < 4; ++attempt) {
            tapNode(name);
            if (waitFor([&] { return !topIs(top); }, 2.0)) return true;
        }
        return false;
    }

    // The audio log is shared by the whole engine, so it is emptied here to keep earlier sounds
    // out of this step's record.
    void begin() {
        engine::AudioEngine::clearCalls();
        record = PlayRecord();
        recording = true;
    }
    PlayRecord end(const std::string& failure) {
        // Recording stops first, so the readiness waits that the callers run afterwards add no
        // screens to the record.
        recording = false;
        for (const engine::AudioCall& call : engine::AudioEngine::calls())
            if (call.op == "playEffect" && kEndSounds.count(call.file)) record.endSounds.push_back(call.file);
        // The record serves the comparison only; a long run must not keep it.
        engine::AudioEngine::clearCalls();
        record.failure = failure;
        if (!failure.empty()) engine::log("soak: %s", failure.c_str());
        return record;
    }

    // A map that is still scrolling is not ready, because a button's position would change between
    // finding it and tapping it.
    bool mapReady() {
        auto* map = childOfRunningScene<MapScene>();
        return map && map->isBuilt() && topIs("MapScene") && map->getScrollMap() &&
               !map->getScrollMap()->isMapScrolling();
    }
    // The level-up, when there is one, has its cover up 1 s after the build.
    bool waitForMap(double timeout) {
        // The hold must stay longer than that second, or the wait could end before the cover
        // appears.
        return waitFor([&] { return mapReady(); }, timeout, 2.0);
    }

    bool chooserReady() { return topIs("MiniGamesScene") && visible("choose_1"); }

    // Drags the tool from the bar to its target, rubs there `rub` frames and lets go.
    bool use(QZTool* tool, int rub) {
        // Filled in by findToolUse. When no use is found the reason is dropped, and playScene
        // reports the tool by name instead.
        Vec2 grab;
        engine::Rect target;
        std::string reason;
        if (!desktop::findToolUse(tool->getName(), grab, target, reason)) return false;
        const Vec2 to(target.getMidX(), target.getMidY());
        touch(engine::TouchPhase::Began, grab);
        frame();
        // Half a second of even steps; at i = 30 the finger is exactly on the target.
        for (int i = 1; i <= 30; ++i) {
            touch(engine::TouchPhase::Moved,
                  grab + Vec2((to.x - grab.x) * i / 30.f, (to.y - grab.y) * i / 30.f));
            frame();
        }
        for (int i = 0; i < rub; ++i) {
            // Steps through four points around the target: (3,2), (-3,2), (3,-2), (-3,-2). The
            // position changes in each frame, so the game keeps getting real moves while the
            // finger stays near the spot.
            touch(engine::TouchPhase::Moved, to + Vec2(i % 2 == 0 ? 3.f : -3.f, i % 4 < 2 ? 2.f : -2.f));
            frame();
        }
        touch(engine::TouchPhase::Ended, to);
        frame();
        return true;
    }

    // What some tools ask for after they reached their spot.
    void afterUse(const std::string& tool, CustomLevelLayer* layer) {
        if (tool == "syringe") {
            auto* heart = dynamic_cast<Level2*>(layer);
            seconds(0.6);
            // The syringe is asked for again in each round because it can disappear once it is
            // empty, and five taps are the limit. The plunger's box is read anew as well, since it
            // may have moved after the last tap.
            for (int i = 0; i < 5 && heart && heart->getSyringe(); ++i) {
                engine::Bone* plunger = heart->getSyringe()->getBone("syringe_2");
                if (!plunger) break;
                const engine::Rect box = plunger->getDisplayWorldBox();
                tap(Vec2(box.getMidX(), box.getMidY()));
                seconds(0.6);
            }
        } else if (tool == "knife") {
            seconds(0.3);
            if (engine::Node* knife = visible("Level2_2_knife"))
                stroke(desktop::worldCenter(knife), Vec2(0.f, -500.f), 25);
        } else if (tool == "binder") {
            seconds(0.3);
            auto* closing = dynamic_cast<Level2_4*>(layer);
            engine::Node* handle = visible("Level2_4_gauze_handle");
            if (closing && closing->getGauze() && handle) {
                const float height = closing->getGauze()->getContentSize().height;
                // The stroke is 20 longer than the gauze, so it does not stop short: a height of
                // 300 gives 320, or 16 for each of the 20 moves.
                stroke(desktop::worldCenter(handle) + Vec2(0.f, -40.f), Vec2(0.f, -(height + 20.f)), 20);
            }
        }
    }

    // Plays the scene on show by its tools until its finish pop-up comes; then confirms it.
    std::string playScene(CustomLevelLayer* layer) {
        int uses = 0;
        // Each round takes the tool offered at that moment, so the script knows no fixed order of
        // tools. The pop-up is the only way out with success.
        while (!finishPopupIn(layer)) {
            QZTool* tool = activeTool();
            if (!tool) {
                // Between two steps there may be no tool for a while. The wait ends on either
                // event, and the loop then decides afresh which of them it was.
                if (!waitFor([&] { return finishPopupIn(layer) || activeTool(); }, 20.0))
                    return "no tool to take and no finish in " + desktop::className(layer);
                continue;
            }
            // Bounds a scene in which a tool never runs out of targets; without it the loop could
            // go on for ever.
            if (++uses > 80) return "the tools of " + desktop::className(layer) + " do not end";
            const std::string name = tool->getName();
            // The ice pack has to be rubbed, here for 140 frames or about 2.3 s; the other tools
            // work on reaching the target.
            if (!use(tool, name == "icepack" ? 140 : 0)) return "tool " + name + " cannot be used";
            afterUse(name, layer);
            seconds(1.2);
        }
        // The marks pop in before the OK button takes a touch.
        seconds(4.5);
        // A pop-up that outlasts the four tries is not reported here. The caller then waits in
        // vain for the next scene and fails there.
        for (int attempt = 0; attempt < 4 && finishPopupIn(layer); ++attempt) {
            if (!tapNode("btn_ok")) return "no OK on the finish of " + desktop::className(layer);
            seconds(0.5);
        }
        return std::string();
    }

    // Plays the first level from the map through both rooms and back to the map. The number of
    // scenes is not fixed: the loop runs until the closing room shows.
    std::string treatment() {
        auto* map = childOfRunningScene<MapScene>();
        if (!map || MapScene::m_Levels.empty()) return "no map with level buttons";
        // The point is in the button's own space, so converting it takes the current scroll
        // position of the map into account.
        tap(MapScene::m_Levels.at(0)->convertToWorldSpace(Vec2(5.f, 75.f)));
        // The briefing room, skipped.
        if (!tapToLeave("LevelScene", "btn_skip", 30.0)) return "the briefing room did not open or close";
        CustomLevelLayer* shown = nullptr;
        for (;;) {
            // The layer just played may still be on show, so a scene counts as new only if its
            // pointer differs from this one. Both rooms are called LevelScene; the null of the
            // first round keeps the briefing room from being taken for the closing one.
            CustomLevelLayer* previous = shown;
            if (!waitFor(
                    [&] {
                        auto* layer = childOfRunningScene<CustomLevelLayer>();
                        return (layer && layer != previous && layer->getLoadingCount() == 0) ||
                               (previous && topIs("LevelScene"));
                    },
                    20.0, 0.5))
                return "no scene after " +
                       (previous ? desktop::className(previous) : std::string("the room"));
            if (previous && topIs("LevelScene")) break;  // the closing room
            shown = childOfRunningScene<CustomLevelLayer>();
            std::string failure = playScene(shown);
            if (!failure.empty()) return failure;
        }
        if (!tapToLeave("LevelScene", "btn_skip", 30.0)) return "the closing room did not close";
        if (!waitFor([&] { return childOfRunningScene<MapScene>() != nullptr; }, 10.0))
            return "the closing room did not lead to the map";
        return std::string();
    }

    // The index counts from 0 and the buttons from 1, so index 0 takes choose_1.
    std::string miniGame(int index) {
        const std::string choice = "choose_" + std::to_string(index + 1);
        if (!tapToLeave("MiniGamesScene", choice, 10.0)) return "no " + choice + " to take";
        if (!waitFor([&] { return topIs("MiniTipsLayer"); }, 10.0, 1.0)) return "no tip for game " + choice;
        // A tap starts the countdown once the tip has come in.
        bool closed = false;
        for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
            tap(Vec2(320.f, 480.f));
            closed = waitFor([&] { return !topIs("MiniTipsLayer"); }, 8.0);
        }
        if (!closed) return "the tip of game " + choice + " did not close";
        // No touch is sent during the game, so the round has to end by itself within 120 s of game
        // time.
        if (!waitFor([&] { return topIs("MiniFinishLayer"); }, 120.0))
            return "game " + choice + " did not end";
        // The pop-up drops in before its button takes a touch.
        seconds(2.5);
        for (int attempt = 0; attempt < 4 && topIs("MiniFinishLayer"); ++attempt) {
            if (!tapNode("btn_ok")) return "no OK on the game over of " + choice;
            seconds(0.5);
        }
        if (!waitFor([&] { return topIs("MiniGamesScene"); }, 10.0))
            return "game " + choice + " did not lead back to the chooser";
        return std::string();
    }
};

Soak::Soak() : m_impl(std::make_unique<Impl>()) {}

Soak::~Soak() {
    stop();
}

// After a failed launch the host is kept with started still false, so stop() releases it without
// calling its stop method.
bool Soak::start(std::string& error) {
    char pattern[] = "/tmp/clinic-soak-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) {
        error = "no temporary folder";
        return false;
    }
    m_impl->dataDir = made;
    // The stored values of this run, never the user's.
    ::setenv("XDG_DATA_HOME", made, 1);
    desktop::HostOptions options;
    options.headless = true;
    options.noJava = true;
    // Built after XDG_DATA_HOME is set, so that the host and the game find the temporary folder
    // from the beginning.
    m_impl->host = std::make_unique<desktop::Host>(options);
    if (m_impl->host->start() != 0) {
        error = "the game did not launch";
        return false;
    }
    m_impl->started = true;
    return true;
}

// Must follow a successful start(). It leaves the map ready for playTreatment or toChooser.
bool Soak::toMap(std::string& error) {
    Impl& s = *m_impl;
    if (!s.waitFor([&] { return s.topIs("HomeScene") && s.visible("play_btn"); }, 20.0, 1.0)) {
        error = "the start screen did not come";
        return false;
    }
    s.tapNode("play_btn");
    if (!s.tapToLeave("StoryScene", "btn_skip", 10.0) || !s.waitForMap(30.0)) {
        error = "the story did not lead to a ready map";
        return false;
    }
    return true;
}

PlayRecord Soak::playTreatment() {
    Impl& s = *m_impl;
    s.begin();
    std::string failure = s.treatment();
    PlayRecord record = s.end(failure);
    // Runs only after a success, so an earlier failure text is not overwritten. Since end() has
    // already been called, this wait is not part of the record, and the next treatment can begin
    // on a ready map.
    if (record.failure.empty() && !s.waitForMap(30.0)) record.failure = "the map did not become ready";
    return record;
}

// Starts from the map and goes by way of the start screen.
bool Soak::toChooser(std::string& error) {
    Impl& s = *m_impl;
    if (!s.tapToLeave("MapScene", "btn_home", 5.0) ||
        !s.waitFor([&] { return s.topIs("HomeScene") && s.visible("btn_mini"); }, 20.0, 1.0)) {
        error = "the map did not lead to the start screen";
        return false;
    }
    if (!s.tapToLeave("HomeScene", "btn_mini", 5.0) ||
        !s.waitFor([&] { return s.chooserReady(); }, 20.0, 0.5)) {
        error = "the start screen did not open the chooser";
        return false;
    }
    return true;
}

// Expects the chooser to be ready and waits for it again at the end, so games can be played one
// after another.
PlayRecord Soak::playMiniGame(int index) {
    Impl& s = *m_impl;
    s.begin();
    std::string failure = s.miniGame(index);
    PlayRecord record = s.end(failure);
    if (record.failure.empty() && !s.waitFor([&] { return s.chooserReady(); }, 20.0, 0.5))
        record.failure = "the chooser did not become ready";
    return record;
}

// May be called twice, by hand and then by the destructor: the first call resets the host, and the
// second returns at once.
void Soak::stop() {
    if (!m_impl || !m_impl->host) return;
    if (m_impl->started) m_impl->host->stop();
    m_impl->host.reset();
    m_impl->started = false;
    // The Director is shared by the whole process, so it is reset once the host is gone. The data
    // folder goes last, when the host can no longer write to it.
    engine::Director::getInstance()->reset();
    // With an error code remove_all reports a failed deletion instead of throwing, which matters
    // because the destructor runs this.
    std::error_code ignored;
    if (!m_impl->dataDir.empty()) std::filesystem::remove_all(m_impl->dataDir, ignored);
    m_impl->dataDir.clear();
}

double Soak::virtualSeconds() const {
    return m_impl->host ? m_impl->host->virtualSeconds() : 0.0;
}

std::size_t Soak::runningActions() {
    return engine::Director::getInstance()->getActionManager()->getNumberOfRunningActions();
}

double peakMemoryMB() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so one division yields megabytes. The value is a peak
    // and never falls during the process.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double currentMemoryMB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0.0;
    // The second field of statm counts resident pages, not bytes: 25600 pages of 4096 bytes are
    // 100 MB.
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string describe(const PlayRecord& record) {
    std::string out = "scenes:";
    for (const std::string& s : record.scenes) out += " " + s;
    out += "\n  end sounds:";
    // Keeps the file name only: "Sounds/Public/done.mp3" becomes "done.mp3". Without a slash rfind
    // gives npos, and npos + 1 wraps to 0, so the whole text is kept.
    for (const std::string& s : record.endSounds) out += " " + s.substr(s.rfind('/') + 1);
    if (!record.failure.empty()) out += "\n  failed: " + record.failure;
    return out;
}

}  // namespace soak
