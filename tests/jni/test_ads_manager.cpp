#include <gtest/gtest.h>

#include <functional>

#include "services/AdsManager.h"
#include "tests/jni/support/JvmTest.h"

using Lines = std::vector<std::string>;

namespace {

const std::string kAds = "com.common.android.ads.jni.";

class AdsManagerTest : public jvmtest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        ASSERT_TRUE(jvmtest::startStandins());
        javahost::clearCalls();
    }

    // Raises a Java event of a stand-in and lets the engine thread run it.
    void event(const char* component, const char* name, const std::string& text = std::string()) {
        ASSERT_TRUE(javahost::raise(kAds + component, name, text));
        jvmtest::runHandOffs();
    }

    AdsManager* ads = AdsManager::getInstance();
};

}  // namespace

TEST_F(AdsManagerTest, LaunchPreloadsAndTurnsOnDebugModeInOrder) {
    ads->preloadAllAds();
    ads->setDebugMode(true);
    EXPECT_EQ(javahost::calls(),
              (Lines{"BannerAdsJni.preload()", "BannerAdsJni.setAutoShow(false)", "RectAdsJni.preload()",
                     "RectAdsJni.setAutoShow(false)", "InterstitialAdsJni.preload()", "CrosspromoAdsJni.preload()",
                     "RewardedAdsJni.preload()", "BannerAdsJni.setDebugMode(true)",
                     "InterstitialAdsJni.setDebugMode(true)", "CrosspromoAdsJni.setDebugMode(true)",
                     "RewardedAdsJni.setDebugMode(true)", "RectAdsJni.setDebugMode(true)"}));
}

TEST_F(AdsManagerTest, OperationsPerKind) {
    javahost::setAnswer("CrosspromoAdsJni.show", "true");
    javahost::setAnswer("BannerAdsJni.getAdViewWidth", "640");
    javahost::setAnswer("BannerAdsJni.getAdViewHeight", "100");
    struct Case {
        std::function<bool()> op;
        bool result;
        Lines calls;
    };
    const ADS_TYPE unknown = static_cast<ADS_TYPE>(0xAA9);
    const Case cases[] = {
        {[&] { return ads->showAds(ADS_BANNER); }, true, {"BannerAdsJni.show()"}},
        {[&] { return ads->showAds(ADS_RECT); }, true, {"RectAdsJni.show()"}},
        {[&] { return ads->showAds(ADS_INTERSTITIAL); }, false, {"InterstitialAdsJni.show()"}},
        {[&] { return ads->showAds(ADS_CROSSPROMO); }, true, {"CrosspromoAdsJni.show()"}},
        {[&] { return ads->showAds(ADS_REWARDED); }, false, {"RewardedAdsJni.show()"}},
        {[&] { return ads->showAds(unknown); }, false, {}},
        {[&] { ads->preloadAds(ADS_REWARDED); return false; }, false, {"RewardedAdsJni.preload()"}},
        {[&] { ads->preloadAds(ADS_RECT); return false; }, false, {"RectAdsJni.preload()"}},
        {[&] { ads->removeAds(ADS_BANNER); return false; }, false, {"BannerAdsJni.remove()"}},
        {[&] { ads->removeAds(ADS_RECT); return false; }, false, {"RectAdsJni.remove()"}},
        {[&] { ads->removeAds(ADS_INTERSTITIAL); return false; }, false, {}},
        {[&] { ads->setVisiable(ADS_BANNER, false); return false; }, false, {"BannerAdsJni.setVisible(false)"}},
        {[&] { ads->setVisiable(ADS_CROSSPROMO, true); return false; }, false, {}},
        {[&] { ads->pauseAds(ADS_REWARDED); ads->resumeAds(unknown); return false; }, false, {}},
        {[&] { ads->setLayoutBanner(kLayoutTopRight); return false; }, false, {"BannerAdsJni.setLayout(2)"}},
        {[&] { return ads->getBannerWidth() == 640.0f; }, true, {"BannerAdsJni.getAdViewWidth()"}},
        {[&] { return ads->getBannerHeight() == 100.0f; }, true, {"BannerAdsJni.getAdViewHeight()"}},
    };
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        javahost::clearCalls();
        EXPECT_EQ(cases[i].op(), cases[i].result);
        EXPECT_EQ(javahost::calls(), cases[i].calls);
    }
}

// The last visibility the banner was given after a sequence of manager calls.
TEST_F(AdsManagerTest, PauseAndResumeNestAndKeepRemovedBannersHidden) {
    enum Op { Show, Remove, Pause, Resume, Visible, Hidden };
    struct Case {
        std::vector<Op> ops;
        bool visible;
    };
    const Case cases[] = {
        {{Show, Pause, Resume}, true},
        {{Remove, Pause, Resume}, false},
        {{Show, Pause, Pause, Resume}, false},
        {{Show, Pause, Pause, Resume, Resume}, true},
        {{Show, Pause, Visible}, true},               // for the moment only
        {{Show, Pause, Visible, Resume}, true},
        {{Remove, Visible, Pause, Resume}, false},    // resume restores the recorded state
        {{Show, Pause, Pause, Show, Pause, Resume}, true},  // show resets the depth
        {{Show, Resume, Pause, Pause, Resume}, false},      // an extra resume leaves no credit
    };
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        for (int kind : {ADS_BANNER, ADS_RECT}) {
            const auto k = static_cast<ADS_TYPE>(kind);
            const std::string prefix = kind == ADS_BANNER ? "BannerAdsJni." : "RectAdsJni.";
            // Start from a removed, unpaused ad.
            ads->showAds(k);
            ads->removeAds(k);
            ads->setVisiable(k, true);
            javahost::clearCalls();
            for (Op op : cases[i].ops) {
                switch (op) {
                    case Show: ads->showAds(k); break;
                    case Remove: ads->removeAds(k); break;
                    case Pause: ads->pauseAds(k); break;
                    case Resume: ads->resumeAds(k); break;
                    case Visible: ads->setVisiable(k, true); break;
                    case Hidden: ads->setVisiable(k, false); break;
                }
            }
            std::string last;
            for (auto& call : jvmtest::callsOf(prefix + "setVisible")) last = call;
            EXPECT_EQ(last, prefix + (cases[i].visible ? "setVisible(true)" : "setVisible(false)"));
        }
    }
}

TEST_F(AdsManagerTest, JavaEventsReachTheManagerCallbacksAfterTheHandOff) {
    Lines seen;
    auto name = [](ADS_TYPE k) { return std::to_string(static_cast<int>(k)); };
    ads->onAdsLoaded = [&](ADS_TYPE k) { seen.push_back("loaded " + name(k)); };
    ads->onAdsLoadFailed = [&](const std::string& m, ADS_TYPE k) { seen.push_back("failed " + m + " " + name(k)); };
    ads->onAdsClicked = [&](ADS_TYPE k) { seen.push_back("clicked " + name(k)); };
    ads->onAdsExpanded = [&](ADS_TYPE k) { seen.push_back("expanded " + name(k)); };
    ads->onAdsCollapsed = [&](ADS_TYPE k) { seen.push_back("collapsed " + name(k)); };
    ads->onAdsRewarded = [&](const std::string& item, int n, bool f) {
        seen.push_back("rewarded " + item + " " + std::to_string(n) + (f ? " true" : " false"));
    };

    ASSERT_TRUE(javahost::raise(kAds + "InterstitialAdsJni", "failed", "timeout"));
    EXPECT_EQ(seen, Lines{});
    jvmtest::runHandOffs();
    EXPECT_EQ(seen, Lines{"failed timeout 2722"});  // ADS_INTERSTITIAL

    seen.clear();
    event("BannerAdsJni", "loaded");
    event("RectAdsJni", "clicked");
    event("CrosspromoAdsJni", "expanded");
    event("CrosspromoAdsJni", "collapsed");
    event("RewardedAdsJni", "loaded");
    ASSERT_TRUE(javahost::raise(kAds + "RewardedAdsJni", "rewarded", "gem", 5, false));
    jvmtest::runHandOffs();
    event("NativeBannerAdsJni", "loaded");  // not managed
    EXPECT_EQ(seen, (Lines{"loaded 2720", "clicked 2721", "expanded 2723", "collapsed 2723", "loaded 2724",
                           "rewarded gem 5 false"}));
}

TEST_F(AdsManagerTest, EventsWithoutCallbacksAreHarmless) {
    event("InterstitialAdsJni", "loaded");
    event("RewardedAdsJni", "failed", "x");
    ASSERT_TRUE(javahost::raise(kAds + "RewardedAdsJni", "rewarded", "gem", 1, true));
    jvmtest::runHandOffs();
    EXPECT_FALSE(ads->isFullScreenShowing());
}

TEST_F(AdsManagerTest, CallbackMayClearItsOwnSlot) {
    int calls = 0;
    std::string kept = "captured state";
    ads->onAdsCollapsed = [&, kept](ADS_TYPE) {
        ads->onAdsCollapsed = nullptr;
        ++calls;
        EXPECT_EQ(kept, "captured state");  // the running closure is still alive
    };
    event("CrosspromoAdsJni", "collapsed");
    event("CrosspromoAdsJni", "collapsed");
    EXPECT_EQ(calls, 1);
}

TEST_F(AdsManagerTest, FullScreenCountFollowsExpansionsAndCollapses) {
    std::vector<bool> duringExpanded, duringCollapsed;
    ads->onAdsExpanded = [&](ADS_TYPE) { duringExpanded.push_back(ads->isFullScreenShowing()); };
    ads->onAdsCollapsed = [&](ADS_TYPE) { duringCollapsed.push_back(ads->isFullScreenShowing()); };

    EXPECT_FALSE(ads->isFullScreenShowing());
    event("BannerAdsJni", "expanded");
    event("RectAdsJni", "expanded");
    EXPECT_FALSE(ads->isFullScreenShowing());

    event("CrosspromoAdsJni", "expanded");
    EXPECT_TRUE(ads->isFullScreenShowing());
    event("InterstitialAdsJni", "expanded");
    event("CrosspromoAdsJni", "collapsed");
    EXPECT_TRUE(ads->isFullScreenShowing());  // two expansions need two collapses
    event("InterstitialAdsJni", "collapsed");
    EXPECT_FALSE(ads->isFullScreenShowing());
    // The manager's callback runs before its own count changes.
    EXPECT_EQ(duringExpanded, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(duringCollapsed, (std::vector<bool>{true, true}));

    event("RewardedAdsJni", "expanded");
    EXPECT_TRUE(ads->isFullScreenShowing());
    event("RewardedAdsJni", "collapsed");
    EXPECT_FALSE(ads->isFullScreenShowing());
}

// A stray collapse must not hide the next real full-screen ad from the foreground check.
TEST_F(AdsManagerTest, CollapseWithoutExpansionDoesNotGoBelowZero) {
    event("CrosspromoAdsJni", "collapsed");
    event("RewardedAdsJni", "collapsed");
    EXPECT_FALSE(ads->isFullScreenShowing());
    event("InterstitialAdsJni", "expanded");
    EXPECT_TRUE(ads->isFullScreenShowing());
}
