/*
 * Checks with real engine frames, not a manual drain, that an event raised from Java changes the
 * AdsManager state only once the next frame has run.
 */
#include <gtest/gtest.h>

#include "services/AdsManager.h"
#include "tests/jni/support/JvmTest.h"
#include "tests/support/EngineTest.h"

// Java callbacks run on the engine thread at the start of the next frame.
class AdsFrameTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(jvmtest::startStandins());
        runEmptyScene();
    }
};

TEST_F(AdsFrameTest, AJavaEventTakesEffectAtTheNextFrame) {
    AdsManager* ads = AdsManager::getInstance();
    int collapsed = 0;
    ads->onAdsCollapsed = [&](ADS_TYPE kind) {
        EXPECT_EQ(kind, ADS_CROSSPROMO);
        ++collapsed;
    };
    // Raising only queues the event: the full-screen state is still false here and turns true
    // after one frame. The collapse below follows the same pattern, with the counter going from 0
    // to 1.
    ASSERT_TRUE(javahost::raise("com.common.android.ads.jni.CrosspromoAdsJni", "expanded"));
    EXPECT_FALSE(ads->isFullScreenShowing());
    stepFrames(1);
    EXPECT_TRUE(ads->isFullScreenShowing());

    ASSERT_TRUE(javahost::raise("com.common.android.ads.jni.CrosspromoAdsJni", "collapsed"));
    EXPECT_EQ(collapsed, 0);
    stepFrames(1);
    EXPECT_EQ(collapsed, 1);
    EXPECT_FALSE(ads->isFullScreenShowing());
    ads->onAdsCollapsed = nullptr;
}
