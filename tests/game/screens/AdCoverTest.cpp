#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "services/AdsManager.h"
#include "tests/game/screens/CoverFixture.h"
#include "tests/jni/support/JvmTest.h"

using clinic_cover_test::CoverFixture;
using clinic_cover_test::kTolerance;
using clinic_cover_test::ProbeCover;

namespace {

const std::string kAds = "com.common.android.ads.jni.";

// The advertisement events come from the Java stand-ins and reach the cover at the next frame.
class AdCoverTest : public CoverFixture {
protected:
    void SetUp() override {
        CoverFixture::SetUp();
        ASSERT_TRUE(jvmtest::startStandins());
    }
    // Only "failed" carries a detail text. A failed assertion leaves this helper alone; the
    // calling test goes on.
    void raise(const std::string& component, const std::string& event) {
        ASSERT_TRUE(javahost::raise(kAds + component, event, event == "failed" ? "no fill" : ""));
    }
};

struct AdEvent {
    double at;  // seconds after the cover is laid
    const char* component;
    const char* event;
};

struct AdCase {
    const char* name;
    ADS_TYPE kind;  // the kind the cover is made for
    std::vector<AdEvent> events;
    double closesAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of AdCase.
void PrintTo(const AdCase& c, std::ostream* os) {
    *os << c.name;
}

class AdCoverCloseTest : public AdCoverTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdCoverCloseTest, WaitsForTheFullScreenAdvertisementAtMostThreeSeconds) {
    const AdCase& c = GetParam();
    SplashScreen* cover = lay(SplashScreen::create(c.kind));
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(SplashScreen::isSplashScreenExist());
    cover->loadAdOnly();
    for (const AdEvent& e : c.events) {
        // Event times count from the laying, so only the time still left is stepped: for events at
        // 0.2 and 0.5 the second step is about 0.3 s.
        step(e.at - (now() - m_laidAt));
        raise(e.component, e.event);
    }
    step(4.0 - (now() - m_laidAt));
    EXPECT_FALSE(coverOnStage());
    EXPECT_FALSE(SplashScreen::isSplashScreenExist());
    ASSERT_EQ(m_closedAt.size(), 1u);
    EXPECT_NEAR(closedAfter(), c.closesAfter, kTolerance);
}

// A collapse or failure with no earlier sign of an advertisement closes the cover 1 s later: 0.5 +
// 1.0 = 1.5. After "expanded" or "loaded" the wait is only 0.01 s: 0.5 + 0.01 = 0.51. The limit of
// 3 s caps both, so a collapse at 2.5 gives 3.0 and not 3.5. The case names become test names and
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdCoverCloseTest,
    ::testing::Values(
        AdCase{"NoEventClosesAtTheLimit", ADS_CROSSPROMO, {}, 3.0},
        AdCase{"CrossPromoCollapsed", ADS_CROSSPROMO, {{0.5, "CrosspromoAdsJni", "collapsed"}}, 1.5},
        AdCase{"ShownThenCollapsedWaitsBriefly",
               ADS_CROSSPROMO,
               {{0.2, "CrosspromoAdsJni", "expanded"}, {0.5, "CrosspromoAdsJni", "collapsed"}},
               0.51},
        AdCase{"InterstitialLoadedThenFailed",
               ADS_INTERSTITIAL,
               {{0.1, "InterstitialAdsJni", "loaded"}, {0.5, "InterstitialAdsJni", "failed"}},
               0.51},
        // Whatever kind the cover was made for, both full-screen kinds count.
        AdCase{"OtherFullScreenKindCounts", ADS_INTERSTITIAL, {{1.0, "CrosspromoAdsJni", "failed"}}, 2.0},
        AdCase{"BannerChangesNothing",
               ADS_CROSSPROMO,
               {{0.2, "BannerAdsJni", "loaded"},
                {0.5, "BannerAdsJni", "collapsed"},
                {0.6, "RectAdsJni", "failed"}},
               3.0},
        AdCase{"CollapseLateInTheWaitStillEndsAtTheLimit",
               ADS_CROSSPROMO,
               {{2.5, "CrosspromoAdsJni", "collapsed"}},
               3.0}),
    [](const ::testing::TestParamInfo<AdCase>& info) { return std::string(info.param.name); });

TEST_F(AdCoverTest, LimitClosesOverPendingLoadsThatReportAfterwards) {
    bool destroyed = false;
    auto* cover = engine::createWithInit<ProbeCover>(ADS_CROSSPROMO);
    ASSERT_NE(cover, nullptr);
    cover->m_destroyed = &destroyed;
    lay(cover);
    raise("CrosspromoAdsJni", "collapsed");
    cover->startLoad();  // a load that has not reported at the limit
    step(3.1);
    EXPECT_FALSE(coverOnStage());
    EXPECT_NEAR(closedAfter(), 3.0, kTolerance);
    EXPECT_TRUE(destroyed);

    // Loads that keep coming: one is still pending when the limit closes the cover.
    destroyed = false;
    auto* second = engine::createWithInit<ProbeCover>(ADS_CROSSPROMO);
    ASSERT_NE(second, nullptr);
    second->m_destroyed = &destroyed;
    lay(second);
    engine::Node* feeder = engine::Node::create();
    m_scene->addChild(feeder);
    int requested = 0;
    // An interval of 0 runs this in each frame, about 180 times in 3 s. The destroyed flag is
    // tested first because second dangles once the cover is gone.
    feeder->schedule(
        [&](float) {
            if (destroyed || second->isClosed()) return;
            second->loadImageAsync("EngineTests/red_64x32.png");
            ++requested;
        },
        0.f, "feed");
    // Single frames from here on stop the test in the very frame of the close, while the last load
    // is still pending; the bound of 4 s ends the loop if the cover never closes.
    step(3.0);
    while (!second->isClosed() && now() - m_laidAt < 4.0) stepFrames(1);
    ASSERT_TRUE(second->isClosed());
    EXPECT_FALSE(destroyed) << "the load requested in the closing frame still holds the cover";
    EXPECT_EQ(second->getLoadingCount(), 1);
    stepFrames(1);
    EXPECT_TRUE(destroyed);
    EXPECT_GT(requested, 100);
    EXPECT_EQ(m_closedAt.size(), 2u);
}

TEST_F(AdCoverTest, DestroyedCoverLeavesNoCallbackBehind) {
    SplashScreen* cover = lay(SplashScreen::create(ADS_CROSSPROMO));
    ASSERT_NE(cover, nullptr);
    AdsManager* ads = AdsManager::getInstance();
    // The callbacks are in place without loadAdOnly, and the limit runs without it too.
    EXPECT_TRUE(ads->onAdsLoadFailed && ads->onAdsCollapsed && ads->onAdsLoaded && ads->onAdsExpanded);
    step(3.1);
    EXPECT_FALSE(ads->onAdsLoadFailed || ads->onAdsCollapsed || ads->onAdsLoaded || ads->onAdsExpanded);
    // Events after the cover has gone reach nothing.
    raise("CrosspromoAdsJni", "collapsed");
    raise("InterstitialAdsJni", "loaded");
    stepFrames(2);
}

TEST_F(AdCoverTest, AnotherCoverGoingAwayKeepsTheWaitingCoversCallbacks) {
    SplashScreen* waiting = lay(SplashScreen::create(ADS_CROSSPROMO));
    ASSERT_NE(waiting, nullptr);
    waiting->loadAdOnly();
    {
        // A plain cover made and dropped while the advertisement cover waits.
        SplashScreen* plain = SplashScreen::create();
        ASSERT_NE(plain, nullptr);
        stepFrames(1);
    }
    // Raised one frame after the laying and delivered in the next, the collapse closes the cover 1
    // s later, hence 1 + 2/60. Had the plain cover cleared the callbacks, the cover would still
    // stand after this step, waiting for its limit.
    raise("CrosspromoAdsJni", "collapsed");
    step(2.0);
    EXPECT_FALSE(coverOnStage());
    EXPECT_NEAR(closedAfter(), 1.0 + 2.0 / 60, kTolerance);
}

TEST_F(AdCoverTest, NewestAdvertisementCoverOwnsTheCallbacks) {
    SplashScreen* first = SplashScreen::create(ADS_INTERSTITIAL);
    ASSERT_NE(first, nullptr);
    m_scene->addChild(first, 400);
    step(1.0);
    SplashScreen* second = lay(SplashScreen::create(ADS_CROSSPROMO));
    ASSERT_NE(second, nullptr);
    second->loadAdOnly();
    // The first cover is now 3.05 s old and the second 2.05 s. Only the second went through lay,
    // so only its close is recorded, and it comes before its own limit at 3 s.
    step(2.05);  // the first cover reaches its limit and is destroyed
    EXPECT_TRUE(AdsManager::getInstance()->onAdsCollapsed);
    raise("CrosspromoAdsJni", "expanded");
    raise("CrosspromoAdsJni", "collapsed");
    step(0.5);
    EXPECT_FALSE(coverOnStage());
    EXPECT_NEAR(closedAfter(), 2.05 + 0.01, kTolerance);
}

TEST_F(AdCoverTest, CoverDroppedWithItsSceneBeforeClosingClearsTheFlag) {
    SplashScreen* cover = lay(SplashScreen::create(ADS_CROSSPROMO));
    ASSERT_NE(cover, nullptr);
    step(1.0);
    EXPECT_TRUE(SplashScreen::isSplashScreenExist());
    // The scene is replaced 1 s into the wait, well before the limit. m_scene still points to the
    // old scene, so the checks below use the shared flag and callbacks instead of coverOnStage.
    runEmptyScene();
    stepFrames(2);
    EXPECT_FALSE(SplashScreen::isSplashScreenExist());
    EXPECT_TRUE(m_closedAt.empty()) << "a cover that did not close runs no close callback";
    EXPECT_FALSE(AdsManager::getInstance()->onAdsCollapsed);
}

}  // namespace
