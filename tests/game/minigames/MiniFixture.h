/*
 * Supplies the mini-game tests with a small countable game and a fixture that puts it on stage.
 * Staging fills the creator table with createTestGame, has MiniGameLayer::createScene build a
 * scene, runs it and hands back the TestGame found among its children. From there startPlay moves
 * time past the tip pop-up, and the lookup helpers read widgets, pop-ups, sounds, logs and stored
 * values. The creator takes no arguments, so tests steer the game through static settings, which
 * must be set before staging and which SetUp puts back.
 */
#pragma once

#include <string>
#include <vector>

#include "app/EncodedValues.h"
#include "minigames/MiniGameLayer.h"
#include "minigames/MiniGamesScene.h"
#include "minigames/MiniTipsLayer.h"
#include "screens/SplashScreen.h"
#include "app/StoredKeys.h"
#include "engine/base/Value.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace mini_test {

inline std::string dataPath(const std::string& name) {
    return std::string(CLINIC_TEST_DATA_DIR) + "/data/" + name;
}

// A small game on the frame: each tick takes a second off and, at 0, ends the game and opens the
// game-over pop-up. Its own listener on a child layer counts the touches it is given.
class TestGame : public MiniGameLayer {
public:
    static TestGame* create() {
        auto* game = new TestGame();
        if (game->init()) {
            game->autorelease();
            return game;
        }
        // After a failed init the object is not in the autorelease pool yet, so it is deleted
        // here; that also raises s_destroyed.
        delete game;
        return nullptr;
    }
    ~TestGame() override {
        // The counters are static because the object is gone by the time a test reads them. An
        // exit to the chooser raises both, a restart just the first.
        ++s_destroyed;
        if (m_bLeaving) ++s_destroyedLeaving;
    }

    bool init() override {
        // Read once per build, so a change of s_physics affects the next game and not one that
        // already exists.
        m_bNeedPhysicsScene = s_physics;
        if (!initWithUI("", true)) return false;
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            // A touch refused during a pause is not counted, so m_touches tells how many reached a
            // game in play.
            if (m_bPaused) return false;
            ++m_touches;
            return true;
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_pContentLayer);
        return true;
    }
    int getGameTime() override { return s_gameTime; }
    // The refresh sits between the decrement and the end check, so 00:00 is on screen when the
    // pop-up opens. Starting from 3, the ticks leave 2, 1 and 0, and the third ends the game.
    // gameOver comes first, so the result is settled before the pop-up shows it.
    void timeUpdate(float) override {
        ++m_ticks;
        m_iGameTime -= 1;
        refreshTimeText();
        if (!isGameSuccess()) {
            gameOver();
            popupFinishLayer();
        }
    }
    void gameOver() override { finishGame(); }
    bool resumeGame() override {
        ++m_resumes;
        return MiniGameLayer::resumeGame();
    }

    void setScore(int score) {
        m_iScore = score;
        refreshScoreText();
    }
    // Changes the number alone; the text follows at the next refreshTimeText, whereas setScore
    // redraws at once.
    void setTimeLeft(int seconds) { m_iGameTime = seconds; }
    engine::ui::Widget* root() const { return m_pRootWidget; }
    std::size_t pooledParticles() const { return m_particlePool.size(); }

    int m_ticks = 0;
    int m_touches = 0;
    int m_resumes = 0;

    static int s_gameTime;
    static bool s_physics;
    static int s_destroyed;
    static int s_destroyedLeaving;
};

inline int TestGame::s_gameTime = 45;
inline bool TestGame::s_physics = false;
inline int TestGame::s_destroyed = 0;
inline int TestGame::s_destroyedLeaving = 0;

inline MiniGameLayer* createTestGame() {
    return TestGame::create();
}

class MiniFixture : public clinic::test::EngineTest {
protected:
    // Seconds from staging a game to the end of the tip pop-up's scale-ins.
    static constexpr double kTipsEntry = 0.5;
    // Seconds from the tap to the close of the tip pop-up.
    static constexpr double kCountdown = 5.0;

    void SetUp() override {
        EngineTest::SetUp();
        // Statics outlive a test, so values left by the previous one are cleared here.
        TestGame::s_gameTime = 45;
        TestGame::s_physics = false;
        TestGame::s_destroyed = 0;
        TestGame::s_destroyedLeaving = 0;
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
        SplashScreen::s_bExist = false;
    }

    void installTestGames() {
        // Overwrites the whole table, so a test that breaks a slot of a staged game must do it
        // after stageGame.
        for (auto& entry : MiniGameLayer::MINI_GAME_CREATOR_LIST) entry = createTestGame;
    }

    // Layouts and pictures of `folder` come before the asset pack's.
    void shadowAssets(const std::string& folder) {
        engine::FileUtils::getInstance()->addSearchPath(dataPath(folder), true);
    }

    // The game's scene runs; the game waits behind its tip pop-up.
    TestGame* stageGame(int index = 0) {
        installTestGames();
        engine::Scene* scene = MiniGameLayer::createScene(index);
        if (!scene) return nullptr;
        runScene(scene);
        return gameIn(scene);
    }
    static TestGame* gameIn(engine::Node* scene) {
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* game = dynamic_cast<TestGame*>(child)) return game;
        return nullptr;
    }
    TestGame* runningGame() const { return gameIn(runningScene()); }
    MiniGamesScene* runningChooser() const {
        if (!runningScene()) return nullptr;
        for (engine::Node* child : runningScene()->getChildren())
            if (auto* chooser = dynamic_cast<MiniGamesScene*>(child)) return chooser;
        return nullptr;
    }
    static MiniTipsLayer* tipsOf(engine::Node* game) {
        for (engine::Node* child : game->getChildren())
            if (auto* tips = dynamic_cast<MiniTipsLayer*>(child)) return tips;
        return nullptr;
    }
    template <typename T>
    static T* childOf(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }

    // From staging: the tip pop-up scales in, a tap starts the countdown, play starts.
    void startPlay() {
        // A tap during the scale-ins is ignored, hence this wait. The extra 0.05 s below passes
        // the close of the pop-up without completing a second of play.
        step(kTipsEntry);
        tap(engine::Vec2(320.f, 300.f));
        step(kCountdown + 0.05);
    }

    void tapWidget(const std::string& name) {
        engine::Node* node = find(name);
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_NE(node, nullptr) << name;
        tap(worldCenter(node));
    }
    std::string textOf(const std::string& name) const {
        auto* text = findAs<engine::ui::Text>(name);
        // The marker makes a comparison fail with the widget's name in the message.
        return text ? text->getString() : "<missing " + name + ">";
    }

    // Raw stored text; empty when nothing was ever stored under the key.
    static std::string rawStored(const std::string& key) {
        return engine::UserDefault::getInstance()->getStringForKey(key, "");
    }
    // The default of 0 hides the difference between no entry and a stored 0; rawStored tells them
    // apart.
    static int storedInt(const std::string& key) { return engine::Value::parseInt(getIntEncoded(key, 0)); }

    int countEffect(const std::string& file) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const std::string& f : audioFiles("playEffect")) n += f == file;
        return n;
    }
    bool analyticsLogged(const std::string& label) const { return logContains("label: " + label); }
};

}  // namespace mini_test
