#include "app/GameApplication.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "screens/HomeScene.h"
#include "screens/SplashScreen.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "jni/main.h"
#include "libs/AdapterScreen.h"
#include "services/AdsManager.h"
#include "tests/jni/support/JvmTest.h"
#include "tests/support/EngineTest.h"

using testing::ElementsAre;

namespace {

const std::string kAds = "com.common.android.ads.jni.";

class GameApplicationTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(jvmtest::startStandins());
        javahost::clearCalls();
        // This flag is static and outlives a test; left true, it would suppress the cross
        // promotion that later tests expect.
        SplashScreen::s_bExist = false;
    }
    void TearDown() override {
        // Has to precede the base TearDown: the handlers capture locals of the finished test body
        // by reference, so a notification posted during teardown must no longer reach them.
        engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
        EngineTest::TearDown();
    }
    // Launches through the native start function, as the engine's glue does.
    void start() {
        engine_android_app_init(nullptr, nullptr);
        ASSERT_TRUE(engine::AppRunner::launch());
        stepFrames(1);
        // Drops the calls made while launching, so later checks see only what the test itself
        // causes.
        javahost::clearCalls();
    }
    // True when the call was recorded at least once since the last clearCalls().
    bool crossPromoAsked() const {
        const auto calls = jvmtest::callsOf("CrosspromoAdsJni.show");
        return !calls.empty();
    }
    // Holds no state; its address identifies the registrations, so TearDown can remove them
    // together.
    struct Observer : engine::Ref {
    } observer;
};

TEST_F(GameApplicationTest, NativeStartLogsAndCreatesTheApplication) {
    engine_android_app_init(nullptr, nullptr);
    EXPECT_NE(dynamic_cast<GameApplication*>(engine::Application::getInstance()), nullptr);
    EXPECT_THAT(logTexts("main"), ElementsAre("engine_android_app_init"));
    const auto lines = logLines();
    const auto it = std::find_if(lines.begin(), lines.end(), [](const engine::LogLine& l) { return l.tag == "main"; });
    ASSERT_NE(it, lines.end());
    EXPECT_EQ(it->priority, engine::LogPriority::Debug);
}

TEST_F(GameApplicationTest, LaunchAdaptsRunsTheStartSceneAndPreloadsAdsInOrder) {
    // With the view removed, launching has to create one itself, which the name check below
    // confirms.
    director()->setOpenGLView(nullptr);
    GameApplication app;
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(view(), nullptr) << "a view is made when there is none";
    EXPECT_EQ(view()->getViewName(), "My Game");
    EXPECT_EQ(AdapterScreen::getInstance()->m_designSize, engine::Size(640, 960));
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    const auto calls = javahost::calls();
    ASSERT_FALSE(calls.empty());
    // firstDebug starts one past the last index, meaning not found, and the ASSERT_LT below
    // rejects that value. With preloads at 0 and 1 and debug mode at 2, the comparison is 1 < 2.
    std::size_t lastPreload = 0, firstDebug = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].find("preload()") != std::string::npos) lastPreload = i;
        if (calls[i].find("setDebugMode(true)") != std::string::npos) firstDebug = std::min(firstDebug, i);
    }
    ASSERT_LT(firstDebug, calls.size());
    EXPECT_LT(lastPreload, firstDebug) << "every preload before debug mode";
    stepFrames(1);
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_NE(director()->getRunningScene()->getChildByName("HomeScene"), nullptr);

    // An existing view is kept and adapted.
    engine::GLView* mine = engine::GLView::create("host");
    mine->setFrameSize(1080, 1920);
    director()->setOpenGLView(mine);
    app.applicationDidFinishLaunching();
    EXPECT_EQ(view(), mine);
    // The design width of 640 is kept and the height follows the frame: 1920 * 640 / 1080 =
    // 1137.78.
    EXPECT_NEAR(director()->getWinSize().height, 1137.78, 1e-2);
}

TEST_F(GameApplicationTest, BackgroundAndForegroundPostBeforeTheLoopChanges) {
    start();
    std::vector<std::string> seen;
    auto* center = engine::NotificationCenter::getInstance();
    // Each handler records whether the loop is running at the moment of the post, so the text
    // itself proves the order: "bg:running" means the notification came before the loop stopped.
    center->addObserver(
        &observer, [&](engine::Ref*) { seen.push_back(director()->isAnimating() ? "bg:running" : "bg:stopped"); },
        "APPLICATION_ENTER_BACKGROUND");
    center->addObserver(
        &observer, [&](engine::Ref*) { seen.push_back(director()->isAnimating() ? "fg:running" : "fg:stopped"); },
        "APPLICATION_ENTER_FOREGROUND");
    // clearAudio() then drops the record of this playMusic, leaving only the pause and the resume
    // to compare.
    engine::AudioEngine::playMusic("Sounds/bg.mp3");
    clearAudio();

    engine::AppRunner::enterBackground();
    EXPECT_FALSE(director()->isAnimating());
    engine::AppRunner::enterForeground();
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_THAT(seen, ElementsAre("bg:running", "fg:stopped")) << "each posted once, before the loop changes";
    std::vector<std::string> ops;
    for (const auto& call : audioCalls()) ops.push_back(call.op);
    EXPECT_THAT(ops, ElementsAre("pauseMusic", "resumeMusic"));
    EXPECT_TRUE(crossPromoAsked());
}

TEST_F(GameApplicationTest, ForegroundAsksForNoCrossPromotionOverAFullScreenAdOrACover) {
    start();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> undo;
    };
    // Declared outside the table because arrange and undo of the first case share it by reference.
    engine::Node* cover = nullptr;
    const Case cases[] = {
        {"a loading cover is a direct child of the running scene",
         [&] {
             cover = engine::Node::create();
             director()->getRunningScene()->addChild(cover, 0, "__SplashScreen__");
         },
         [&] { cover->removeFromParent(); }},
        {"an advertisement cover exists somewhere", [] { SplashScreen::s_bExist = true; },
         [] { SplashScreen::s_bExist = false; }},
        {"a full-screen advertisement is expanded",
         [] {
             ASSERT_TRUE(javahost::raise(kAds + "InterstitialAdsJni", "expanded"));
             jvmtest::runHandOffs();
         },
         [] {
             ASSERT_TRUE(javahost::raise(kAds + "InterstitialAdsJni", "collapsed"));
             jvmtest::runHandOffs();
         }},
    };
    // Each condition is tested twice, once in force and once undone, so a missing request is tied
    // to that condition and not to a foreground path that never asks.
    for (const Case& c : cases) {
        c.arrange();
        javahost::clearCalls();
        engine::AppRunner::enterBackground();
        engine::AppRunner::enterForeground();
        EXPECT_FALSE(crossPromoAsked()) << c.what;
        c.undo();
        // Discards anything undo itself caused, so the request found below comes from the return
        // to the foreground.
        javahost::clearCalls();
        engine::AppRunner::enterBackground();
        engine::AppRunner::enterForeground();
        EXPECT_TRUE(crossPromoAsked()) << "after: " << c.what;
    }
    // A cover deeper in the scene does not count.
    engine::Node* layer = engine::Node::create();
    director()->getRunningScene()->addChild(layer);
    // This cover is a grandchild of the running scene; only a direct child with that name holds
    // the request back.
    layer->addChild(engine::Node::create(), 0, "__SplashScreen__");
    javahost::clearCalls();
    engine::AppRunner::enterForeground();
    EXPECT_TRUE(crossPromoAsked());
}

TEST_F(GameApplicationTest, ForegroundWithoutARunningSceneAsksForNothing) {
    // The application is built but not launched, so returning to the foreground must cope with
    // having no scene to search for a cover.
    GameApplication app;
    engine::AppRunner::enterForeground();
    EXPECT_FALSE(crossPromoAsked());
}

}  // namespace
