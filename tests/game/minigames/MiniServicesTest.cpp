#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/NotificationCenter.h"
#include "tests/game/minigames/MiniFixture.h"
#include "tests/jni/support/JvmTest.h"

using mini_test::MiniFixture;
using mini_test::TestGame;
using Lines = std::vector<std::string>;

namespace {

// The banner and the analytics events as the Java components receive them.
class MiniServicesTest : public MiniFixture {
protected:
    void SetUp() override {
        MiniFixture::SetUp();
        ASSERT_TRUE(jvmtest::startStandins());
        javahost::clearCalls();
    }
    static Lines screenEvents() { return jvmtest::callsOf("AnalyticsCenterJni.sendScreenEvent"); }
    static Lines bannerCalls() {
        Lines calls;
        // The prefix can match other banner calls too; keeping these two lets the exact
        // comparisons see show and remove alone.
        for (const std::string& call : jvmtest::callsOf("BannerAdsJni."))
            if (call == "BannerAdsJni.show()" || call == "BannerAdsJni.remove()") calls.push_back(call);
        return calls;
    }
    // Pushes a chooser and steps it frame by frame until it reports itself built, for at most 300
    // frames. Null means it was not created or not built in time, so the tests assert on the
    // result before they tap its buttons.
    MiniGamesScene* builtChooser(int newGems = 0) {
        runEmptyScene();
        MiniGamesScene* chooser = MiniGamesScene::createWithGem(newGems);
        if (!chooser) return nullptr;
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(chooser);
        director()->pushScene(scene);
        for (int i = 0; i < 300 && !chooser->isBuilt(); ++i) stepFrames(1);
        return chooser->isBuilt() ? chooser : nullptr;
    }
};

TEST_F(MiniServicesTest, TheChooserShowsTheBannerOnlyOnceBuilt) {
    runEmptyScene();
    MiniGamesScene* chooser = MiniGamesScene::create();
    ASSERT_NE(chooser, nullptr);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(chooser);
    director()->pushScene(scene);
    step(0.5);
    EXPECT_EQ(bannerCalls(), Lines{});
    step(1.0);
    ASSERT_TRUE(chooser->isBuilt());
    EXPECT_EQ(bannerCalls(), Lines{"BannerAdsJni.show()"});
}

TEST_F(MiniServicesTest, EntryExitAndRestartReachAnalytics) {
    installTestGames();
    ASSERT_NE(builtChooser(), nullptr);
    tapWidget("choose_2");
    step(1.2);
    ASSERT_NE(runningGame(), nullptr);
    startPlay();
    tapWidget("btn_pause");
    step(2.1);
    tapWidget("btn_restart");
    step(1.2);
    ASSERT_NE(runningGame(), nullptr);
    startPlay();
    engine::NotificationCenter::getInstance()->postNotification(MiniGameLayer::kBackgroundNotification);
    engine::NotificationCenter::getInstance()->postNotification(MiniGameLayer::kForegroundNotification);
    const std::string frog = "AnalyticsCenterJni.sendScreenEvent(vantor1.0_minigame-frogJump)";
    // Entry, restart, background, foreground: the game's one label each time.
    EXPECT_EQ(screenEvents(), Lines(4, frog));
    tapWidget("btn_pause");
    step(2.1);
    javahost::clearCalls();
    tapWidget("btn_exit");
    EXPECT_EQ(screenEvents(), Lines{frog});
    EXPECT_EQ(bannerCalls(), Lines{"BannerAdsJni.remove()"});
    step(1.2);
    EXPECT_NE(runningChooser(), nullptr);
}

TEST_F(MiniServicesTest, TheGameOverOkRemovesTheBannerAndTheNextChooserAsksAgain) {
    installTestGames();
    // With a one-second game the 1.1 s step below runs out the clock.
    TestGame::s_gameTime = 1;
    ASSERT_NE(builtChooser(), nullptr);
    tapWidget("choose_1");
    step(1.2);
    TestGame* game = runningGame();
    ASSERT_NE(game, nullptr);
    startPlay();
    game->setScore(100);
    step(1.1);
    step(2.1);
    javahost::clearCalls();
    tapWidget("btn_ok");
    EXPECT_EQ(bannerCalls(), Lines{"BannerAdsJni.remove()"});
    step(1.1);
    MiniGamesScene* next = runningChooser();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getNewGems(), 8);
    for (int i = 0; i < 300 && !next->isBuilt(); ++i) stepFrames(1);
    ASSERT_TRUE(next->isBuilt());
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    EXPECT_EQ(bannerCalls(), (Lines{"BannerAdsJni.remove()", "BannerAdsJni.show()"}));
}

}  // namespace
