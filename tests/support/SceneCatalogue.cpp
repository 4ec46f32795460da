/*
 * Builds a table of recipes, one per screen of the game, which open the screen in the running
 * director and then play it to a crowded moment. Building the table opens nothing: work starts
 * when an entry's `open` runs, and `playToBusyMoment` acts on whatever scene is then on show, so
 * `open` must come first. Time moves only through stepCatalogueFrames, which makes each wait a
 * count of 1/60 s frames rather than real time. The prepare and finish functions set up and tear
 * down the same director singleton for programs without the fixture, sharing the temporary
 * folder's path.
 */
#include "tests/support/SceneCatalogue.h"

#include <cstdio>
#include <string>

#include <ftw.h>
#include <unistd.h>

#include "screens/AlbumScene.h"
#include "screens/HomeScene.h"
#include "screens/LevelScene.h"
#include "screens/MapScene.h"
#include "minigames/MiniGameLayer.h"
#include "minigames/Ladder/Ladder.h"
#include "minigames/Racing/Racing.h"
#include "minigames/Unification/Unification.h"
#include "minigames/MiniGamesScene.h"
#include "screens/SplashScreen.h"
#include "screens/StoryScene.h"
#include "desktop/GameHooks.h"
#include "desktop/SceneQuery.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/GLView.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "levels/CustomLevelLayer.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"

namespace clinic {
namespace test {

namespace {

using engine::Vec2;

// Folder with a trailing slash, set by prepareHeadlessDirector. Empty means there is nothing to
// remove, either because mkdtemp failed or because finishHeadlessDirector has already run.
std::string s_writableDir;

engine::Director* director() {
    return engine::Director::getInstance();
}

// Sends every touch with id 0, so the Began, Moved and Ended calls of a gesture belong to one
// finger.
void touch(engine::TouchPhase phase, const Vec2& p) {
    director()->getEventDispatcher()->dispatchTouch(phase, 0, p);
}

// Takes two frames: one passes with the finger down, so that frame-driven code sees the press
// before the release.
void tapAt(const Vec2& p) {
    touch(engine::TouchPhase::Began, p);
    stepCatalogueFrames(1);
    touch(engine::TouchPhase::Ended, p);
    stepCatalogueFrames(1);
}

// A null scene is ignored, which leaves the previous scene running. The closing frame lets the
// director carry out the change before callers ask for the running scene.
void run(engine::Scene* scene) {
    if (!scene) return;
    if (director()->getRunningScene())
        director()->replaceScene(scene);
    else
        director()->runWithScene(scene);
    stepCatalogueFrames(1);
}

// The last level layer of the running scene: the treatment's scene on show.
CustomLevelLayer* shownLevelLayer() {
    engine::Scene* scene = director()->getRunningScene();
    if (!scene) return nullptr;
    const auto& children = scene->getChildren();
    // Walks the children backwards, because a newer scene's layer may sit above an older one in
    // the same parent.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto* layer = dynamic_cast<CustomLevelLayer*>(*it)) return layer;
    return nullptr;
}

// The screen's own layer: the last visible layer of the running scene (pop-ups over it aside).
engine::Node* shownLayer() {
    engine::Scene* scene = director()->getRunningScene();
    if (!scene) return nullptr;
    const auto& children = scene->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->isVisible() && dynamic_cast<engine::Layer*>(*it)) return *it;
    return nullptr;
}

// Steps frames until the layer's loads are done; false (logged) when they are not within 3 s.
// A layer is never handed over unbuilt: the game cannot skip a scene before it is shown.
bool waitForLoads(CustomLevelLayer* layer, int level) {
    // 180 frames of 1/60 s make the 3 s limit. The count is read again after the loop, so loads
    // that end in the very last frame still pass.
    for (int i = 0; i < 180 && layer->getLoadingCount() > 0; ++i) stepCatalogueFrames(1);
    if (layer->getLoadingCount() > 0) {
        engine::log("scene catalogue: treatment %d: a scene's loads did not finish", level);
        return false;
    }
    // Half a second more for what the layer starts once its loads are done.
    stepCatalogueFrames(30);
    return true;
}

// The treatment's first scene as the clinic room opens it, then `later` hand-overs to the
// next scene (each scene finished and skipped the way its finish pop-up's OK does).
engine::Node* openTreatment(int level, int later) {
    // With `later` at 0 the first scene is returned; with 2 the loop finishes scenes 1 and 2 and
    // returns scene 3. Null comes back when the level does not open, loads time out or no next
    // scene appears.
    if (!desktop::openLevel(level)) return nullptr;
    stepCatalogueFrames(1);
    CustomLevelLayer* layer = shownLevelLayer();
    if (layer && !waitForLoads(layer, level)) return nullptr;
    for (int k = 0; k < later && layer; ++k) {
        layer->setGameFinish(false, 0.f);
        layer->skip();
        CustomLevelLayer* next = nullptr;
        // Waits up to 240 frames, or 4 s. During the change there may be no level layer at all;
        // `shown` is then null, `next` stays null and the wait goes on.
        for (int i = 0; i < 240 && !next; ++i) {
            stepCatalogueFrames(1);
            CustomLevelLayer* shown = shownLevelLayer();
            if (shown != layer) next = shown;
        }
        // `k` counts from 0 while scenes are named from 1, so a failure at k = 0 reads "after
        // scene 1". The null `layer` then ends the outer loop.
        if (!next) engine::log("scene catalogue: treatment %d has no scene after scene %d", level, k + 1);
        layer = next;
        if (layer && !waitForLoads(layer, level)) return nullptr;
    }
    return layer;
}

// The bar's tools that can be taken now.
std::vector<QZTool*> barTools() {
    std::vector<QZTool*> out;
    for (Tool* tool : ToolManager::getInstance()->getTools()) {
        auto* qz = dynamic_cast<QZTool*>(tool);
        // The sprite must exist because busyTreatment takes its centre as the place to touch.
        if (qz && qz->isEnable() && qz->m_pNormalSprite && qz->isVisible()) out.push_back(qz);
    }
    return out;
}

// One tool done (so the finish pop-up pays and throws its particles), the next one taken from
// the bar and held up in the scene, then the finish pop-up opened over it.
void busyTreatment() {
    CustomLevelLayer* layer = shownLevelLayer();
    if (!layer) return;
    std::vector<QZTool*> tools = barTools();
    // A tool is marked done only when there are at least two, so that the front one is used up and
    // a different one, the back, is left to hold. The list was collected before this call.
    if (tools.size() > 1) layer->setToolDoneWithoutImage(tools.front(), false, true);
    if (!tools.empty()) {
        QZTool* held = tools.back();
        const Vec2 from = desktop::worldCenter(held->m_pNormalSprite);
        touch(engine::TouchPhase::Began, from);
        stepCatalogueFrames(1);
        // Drags upwards in 15 steps of 16 points, one per frame, ending 240 points above the bar.
        // No Ended follows, so the tool is still held when the pop-up opens.
        for (int i = 1; i <= 15; ++i) {
            touch(engine::TouchPhase::Moved, from + Vec2(0.f, 16.f * float(i)));
            stepCatalogueFrames(1);
        }
    }
    layer->setGameFinish(false, 0.f);
    stepCatalogueFrames(60);
}

// The static splash flag outlives any one scene, so each opener clears it before building the
// next.
engine::Node* openMiniGame(int index) {
    SplashScreen::s_bExist = false;
    run(MiniGameLayer::createScene(index));
    return shownLayer();
}

// For games that are not reached through MiniGameLayer's index. T must offer `create` and
// `needPhysicsScene`; the game is created first because its answer decides which kind of scene it
// is put in.
template <class T>
engine::Node* openOutsideGame() {
    SplashScreen::s_bExist = false;
    T* game = T::create();
    if (!game) return nullptr;
    engine::Scene* scene =
        game->needPhysicsScene() ? engine::Scene::createWithPhysics() : engine::Scene::create();
    scene->addChild(game);
    run(scene);
    return shownLayer();
}

// The tip pop-up's tap and countdown, then two seconds of taps across the play field.
void busyMiniGame() {
    stepCatalogueFrames(30);
    tapAt(Vec2(320.f, 300.f));
    stepCatalogueFrames(303);
    for (int i = 0; i < 12; ++i) {
        // Spreads the taps without randomness, so each run is the same: x stays in 120..519 and y
        // in 200..759. Tap 0 lands at (120, 200), tap 1 at (293, 471), tap 3 wraps to (239, 453).
        // Each tap costs 2 + 8 frames, so twelve take 120 frames.
        tapAt(Vec2(120.f + float((i * 173) % 400), 200.f + float((i * 271) % 560)));
        stepCatalogueFrames(8);
    }
}

// Takes a plain function pointer. Callers wrap a `createScene` that needs arguments, or has
// another signature, in a lambda without captures, which converts to one.
engine::Node* openScreen(engine::Scene* (*make)()) {
    SplashScreen::s_bExist = false;
    run(make());
    stepCatalogueFrames(30);
    return shownLayer();
}

void busyScreen() {
    stepCatalogueFrames(120);
}

std::vector<CatalogueScene> build() {
    std::vector<CatalogueScene> out;
    struct Treatment {
        const char* name;
        int scenes;
        const char* classes[5];
    };
    // Row order is the level index passed to desktop::openLevel, and `scenes` must equal the
    // number of classes in its row. A row left out would be zero-filled and add no entries.
    const Treatment treatments[LevelScene::LEVEL_COUNT] = {
        {"chest surgery", 4, {"Level1", "Level1_2", "Level1_3", "Level1_4"}},
        {"heart transplant", 4, {"Level2", "Level2_2", "Level2_3", "Level2_4"}},
        {"knee surgery", 3, {"Level3", "Level3_2", "Level3_3"}},
        {"dental surgery", 4, {"Level4", "Level4_2", "Level4_3", "Level4_4"}},
        {"blood test", 5, {"Level5", "Level5_2", "Level5_3", "Level5_4", "Level5_5"}},
        {"injection", 1, {"Level6"}},
    };
    for (int level = 0; level < LevelScene::LEVEL_COUNT; ++level) {
        const Treatment& t = treatments[level];
        for (int k = 0; k < t.scenes; ++k) {
            // `k` is also the number of hand-overs: level 1 with k = 1 gives "heart transplant 2",
            // expects Level2_2 and skips one scene to get there. Both values are captured by copy
            // because the callback outlives the loop.
            out.push_back({std::string(t.name) + " " + std::to_string(k + 1), t.classes[k],
                           [level, k]() { return openTreatment(level, k); }, busyTreatment});
        }
    }
    // The position is the index given to MiniGameLayer::createScene, and the text doubles as the
    // expected layer class.
    const char* games[MiniGameLayer::GAME_COUNT] = {"SuperMan", "FrogJump", "Classify", "Mouse"};
    for (int i = 0; i < MiniGameLayer::GAME_COUNT; ++i)
        out.push_back({std::string("mini game ") + games[i], games[i], [i]() { return openMiniGame(i); },
                       busyMiniGame});
    out.push_back({"mini game Ladder", "Ladder", openOutsideGame<Ladder>, busyMiniGame});
    out.push_back({"mini game Racing", "Racing", openOutsideGame<Racing>, busyMiniGame});
    out.push_back({"mini game Unification", "Unification", openOutsideGame<Unification>, busyMiniGame});
    out.push_back({"start screen", "HomeScene",
                   [] { return openScreen([] { return HomeScene::createScene(); }); }, busyScreen});
    out.push_back({"story", "StoryScene", [] { return openScreen(StoryScene::createScene); }, busyScreen});
    out.push_back(
        {"map", "MapScene", [] { return openScreen([] { return MapScene::createScene(); }); }, busyScreen});
    out.push_back({"clinic room", "LevelScene",
                   [] { return openScreen([] { return LevelScene::createScene(0, false); }); }, busyScreen});
    out.push_back({"mini game chooser", "MiniGamesScene",
                   [] { return openScreen(MiniGamesScene::createScene); }, busyScreen});
    out.push_back({"album", "AlbumScene", [] { return openScreen(AlbumScene::createScene); }, busyScreen});
    return out;
}

}  // namespace

const std::vector<CatalogueScene>& sceneCatalogue() {
    // Built once, on the first call, so the reference and the entries' indices hold for the rest
    // of the program. No director is needed yet, since the callbacks are only stored.
    static const std::vector<CatalogueScene> catalogue = build();
    return catalogue;
}

void prepareHeadlessDirector() {
    char pattern[] = "/tmp/clinic-scenes-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    s_writableDir = made ? std::string(made) + "/" : std::string();
    // The old instance goes before the path changes, so stored values are next opened in the new
    // folder.
    engine::UserDefault::destroyInstance();
    if (!s_writableDir.empty()) engine::FileUtils::getInstance()->setWritablePath(s_writableDir);
    director()->reset();
    engine::AppRunner::reset();
    engine::AudioEngine::reset();
    director()->setOpenGLView(engine::GLView::create("scenes"));
    director()->setAnimationInterval(1.0 / 60.0);
    engine::TextureCache::getInstance()->setSynchronousForTests(true);
}

void finishHeadlessDirector() {
    director()->reset();
    engine::AppRunner::reset();
    // Dropped while the folder still exists, then the folder is removed.
    engine::UserDefault::destroyInstance();
    if (!s_writableDir.empty()) {
        ::nftw(
            s_writableDir.c_str(),
            [](const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
        s_writableDir.clear();
    }
}

void stepCatalogueFrames(unsigned n) {
    for (unsigned i = 0; i < n; ++i) director()->mainLoop(1.f / 60.f);
}

}  // namespace test
}  // namespace clinic
