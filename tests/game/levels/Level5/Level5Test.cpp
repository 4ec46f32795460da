/*
 * Plays the opening scene of the blood test by simulated touches, from pouring the small vials to
 * healing three wounds and stacking the next scene. The stages build on each other: the
 * prescription has to be poured before the cotton is soaked, and only the soaked tweezers carry
 * the three wound targets. Most tests use the fixture's helpers to reach the stage they examine
 * and then read the state from m_entry. The parametrised test skips the play and posts the
 * group-end notification itself, with the flag, progress and coins set beforehand. The finished
 * flag and the completed-level number are static, so they are shared beyond a single scene.
 */
#include <gtest/gtest.h>

#include "app/EncodedValues.h"
#include "Level5Fixture.h"
#include "screens/MapScene.h"
#include "app/StoredKeys.h"
#include "engine/base/Value.h"
#include "engine/render/SpriteFrameCache.h"
#include "levels/Level5/Level5_2.h"
#include "libs/QZTouchableSprite.h"

namespace blood_test {
namespace {

// Adds nothing to the fixture but a suite name. GoogleTest wants all tests of a suite to share one
// fixture class, and the parametrised tests further down use a different one.
class Level5Test : public Level5Fixture {};

TEST_F(Level5Test, EntryOpensThroughTheCreatorTableAndBuildsItsScene) {
    ASSERT_NE(openEntry(), nullptr);
    ASSERT_NE(m_entry->getBody(), nullptr);
    EXPECT_TRUE(Level5::IsAllGameFinished);
    for (const char* bone : {"wound_5_1", "wound_5_2", "wound_5_3"}) {
        ASSERT_NE(body(bone), nullptr) << bone;
        // These are the potion layers. They start fully transparent and gain opacity as the soaked
        // tweezers move over them.
        EXPECT_EQ(body(bone)->getOpacity(), 0) << bone;
    }
    ASSERT_NE(body("circle"), nullptr);
    EXPECT_FALSE(body("circle")->isVisible());
    ASSERT_NE(tool("vial"), nullptr);
    ASSERT_NE(tool("cottonBall"), nullptr);
    ASSERT_NE(tool("tweezers"), nullptr);
    EXPECT_TRUE(tool("vial")->getClickLogicDown());
    // The tweezers' one target is the cotton ball's picture in the bar.
    ASSERT_EQ(tool("tweezers")->getBoneRectCount(), 1);
    EXPECT_TRUE(tool("tweezers")->getBoneRects().begin()->second.containsPoint(grip(tool("cottonBall"))));
}

// Follows the route without skipping, which leaves IsAllGameFinished true at the end; the skip
// test below expects false.
TEST_F(Level5Test, PlayedByTouchesFromTheVialToTheCheckUp) {
    ASSERT_NE(openEntry(), nullptr);
    shot("level5_1_screenshot.png");
    pourPrescription();
    step(1.5);
    EXPECT_EQ(prescription(), nullptr);
    ASSERT_NE(m_entry->getBigVial(), nullptr);
    EXPECT_FALSE(tool("vial")->isVisible());
    EXPECT_EQ(m_entry->getCurrentToolIndex(), 2);

    soakCotton();
    QZTool* tweezers = tool("tweezers_cotton");
    ASSERT_NE(tweezers, nullptr);
    EXPECT_TRUE(tweezers->isVisible());
    // One rectangle for each wound; a rectangle is removed when its wound is done, so the count
    // tells how many are left.
    EXPECT_EQ(tweezers->getBoneRectCount(), 3);
    EXPECT_EQ(m_entry->getLooseTweezers(), nullptr);
    shot("level5_1_soaked_screenshot.png");

    for (int wound = 0; wound < 3; ++wound) {
        // A wound needs 64 moves at 4 opacity each, so 70 leave a small margin. rubWith picks the
        // first rectangle still on the tool, so each pass goes to a wound not yet done.
        rubWith("tweezers_cotton", 70);
        // The tweezers fly back to the bar before the next wound.
        if (wound < 2) step(1.0);
    }
    // On failure the message names the first wound left; the inner check keeps begin() from being
    // read on an empty map.
    EXPECT_EQ(tweezers->getBoneRectCount(), 0)
        << (tweezers->getBoneRectCount() ? tweezers->getBoneRects().begin()->first : std::string());
    EXPECT_GE(plays("Sounds/Level5/Magic zing.mp3"), 3);
    step(0.5);
    EXPECT_EQ(finishPopup(), nullptr) << "the finish pop-up waits 1 s after the last wound";
    confirmFinish();
    EXPECT_TRUE(Level5::IsAllGameFinished);
    EXPECT_NE(stackedLayer<Level5_2>(), nullptr);
    EXPECT_EQ(m_entry->getBigVial(), nullptr);
    for (const char* bone : {"wound_1", "wound_2", "wound_3", "wound_5_1", "wound_5_2", "wound_5_3"})
        EXPECT_EQ(body(bone)->getOpacity(), 0) << bone;
}

// Calls the move handler directly instead of sending touches, so the number of moves is exact and
// no approach move adds to the opacity.
TEST_F(Level5Test, APotionLayerCompletesOnlyAtFullOpacity) {
    ASSERT_NE(openEntry(), nullptr);
    pourPrescription();
    step(1.5);
    soakCotton();
    QZTool* tweezers = tool("tweezers_cotton");
    ASSERT_NE(tweezers, nullptr);
    // Taken before the loop, because the rectangle is gone from the tool once the wound completes.
    const Vec2 at = center(tweezers->getBoneRect("wound_5_1"));
    // Each move over the wound adds 4: 63 moves reach 252, and the wound is not done yet.
    for (int i = 0; i < 63; ++i) m_entry->onToolMoveInRect(tweezers, "wound_5_1", at);
    EXPECT_EQ(body("wound_5_1")->getOpacity(), 252);
    EXPECT_EQ(tweezers->getBoneRectCount(), 3);
    // The 64th stops at exactly 255 and completes it.
    m_entry->onToolMoveInRect(tweezers, "wound_5_1", at);
    // 252 + 4 would be 256, one above the opacity range, so the last step has to be cut to 255.
    EXPECT_EQ(body("wound_5_1")->getOpacity(), 255);
    EXPECT_EQ(tweezers->getBoneRectCount(), 2);
    // Gives the healing time to run, after which both the wound and the potion over it are
    // invisible.
    step(3.0);
    EXPECT_EQ(body("wound_1")->getOpacity(), 0);
    EXPECT_EQ(body("wound_5_1")->getOpacity(), 0);
}

TEST_F(Level5Test, WithoutTheLooseTweezersPictureThePickUpSoaksTheCotton) {
    ASSERT_NE(openEntry(), nullptr);
    pourPrescription();
    step(1.5);
    // Removed after the pour and just before the pick-up, so the scene is built as usual and only
    // the loose tweezers lack their picture.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("tweezers_U.png");
    useTool("tweezers");
    EXPECT_TRUE(logContains("no loose tweezers picture; the cotton is soaked at once"));
    EXPECT_EQ(m_entry->getLooseTweezers(), nullptr);
    step(1.0);
    QZTool* tweezers = tool("tweezers_cotton");
    ASSERT_NE(tweezers, nullptr);
    EXPECT_TRUE(tweezers->isVisible());
    EXPECT_EQ(tweezers->getBoneRectCount(), 3);
    // The wounds can be rubbed as after a dip.
    rubWith("tweezers_cotton", 70);
    EXPECT_EQ(tweezers->getBoneRectCount(), 2);
}

TEST_F(Level5Test, LooseTweezersReleasedAwayFromTheVialStayWhereTheyWereDropped) {
    ASSERT_NE(openEntry(), nullptr);
    pourPrescription();
    step(1.5);
    useTool("tweezers");
    namespaceQZ::QZTouchableSprite* loose = m_entry->getLooseTweezers();
    ASSERT_NE(loose, nullptr);
    const Vec2 from = worldCenter(loose);
    // The offset leads to a spot clear of the big vial; a path that touched it would soak the
    // cotton instead.
    const Vec2 to = from + Vec2(160, 220);
    touchDown(from);
    stepFrames(1);
    for (int i = 1; i <= 10; ++i) {
        touchMove(lerp(from, to, i / 10.f));
        stepFrames(1);
    }
    touchUp(to);
    step(1.0);
    // The same pointer shows that the sprite was neither removed nor replaced during the second
    // after the release.
    ASSERT_EQ(m_entry->getLooseTweezers(), loose);
    EXPECT_NEAR(worldCenter(loose).x, to.x, 1.0);
    EXPECT_NEAR(worldCenter(loose).y, to.y, 1.0);
    EXPECT_EQ(tool("tweezers_cotton"), nullptr);
}

// Skips while both the big vial and the loose tweezers are on screen, so that the clean-up of each
// is really exercised.
TEST_F(Level5Test, SkipButtonHealsTheWoundsClearsTheFlagAndStacksTheCheckUp) {
    ASSERT_NE(openEntry(), nullptr);
    pourPrescription();
    step(1.5);
    useTool("tweezers");
    ASSERT_NE(m_entry->getLooseTweezers(), nullptr);
    skipByButton();
    EXPECT_FALSE(Level5::IsAllGameFinished);
    EXPECT_EQ(m_entry->getBigVial(), nullptr);
    EXPECT_EQ(m_entry->getLooseTweezers(), nullptr);
    EXPECT_NE(stackedLayer<Level5_2>(), nullptr);
    for (const char* bone : {"wound_1", "wound_2", "wound_3", "wound_5_1", "wound_5_2", "wound_5_3"})
        EXPECT_EQ(body(bone)->getOpacity(), 0) << bone;
}

// The first three fields after which a case is named are its input and expectations: allFinished
// and storedProgress are set before the group ends, firstCompletion and celebration are what
// should follow.
struct GroupEndCase {
    const char* name;
    bool allFinished;
    const char* storedProgress;  // null: nothing stored
    bool firstCompletion;
    bool celebration;
};

class Level5GroupEndTest : public Level5Fixture, public ::testing::WithParamInterface<GroupEndCase> {};

TEST_P(Level5GroupEndTest, EndsTheGroupAndOpensTheClosingRoom) {
    const GroupEndCase& c = GetParam();
    ASSERT_NE(openEntry(), nullptr);
    // Without a stored value the key is left untouched, so the null case runs with no progress at
    // all rather than with an empty string.
    if (c.storedProgress) setStringEncoded(StoredKeys::kProgress, c.storedProgress, false);
    setIntEncoded(StoredKeys::kCoins, 120);
    // Static, so a value left by an earlier case would otherwise pass for a result of this one.
    MapScene::s_whichLevelCompleted = 0;
    Level5::IsAllGameFinished = c.allFinished;
    clearAudio();
    engine::NotificationCenter::getInstance()->postNotification(Level5::kAllGameEnd);
    stepFrames(1);
    EXPECT_EQ(MapScene::s_whichLevelCompleted, c.firstCompletion ? 5 : 0);
    // A first completion turns 120 into 3000, not 3120, so the expected value is a final balance
    // and not an amount added to the old one.
    EXPECT_EQ(engine::Value::parseInt(getIntEncoded(StoredKeys::kCoins, 0)), c.firstCompletion ? 3000 : 120);
    EXPECT_EQ(plays("Sounds/Public/leveldone.mp3"), c.celebration ? 1 : 0);
    // The room must not be there 0.9 s after the first frame, but must be by 2.5 s.
    step(0.9);
    EXPECT_FALSE(inRoom(22));
    step(1.6);
    EXPECT_TRUE(inRoom(22)) << "the blood test's closing clinic room replaces the scene";
}

// Only stored progress "4" together with the finished flag counts as a first completion. With "5"
// or nothing stored there is still a celebration but no reward, and a cleared flag suppresses both
// even at "4".
INSTANTIATE_TEST_SUITE_P(Cases, Level5GroupEndTest,
                         ::testing::Values(GroupEndCase{"FirstCompletion", true, "4", true, true},
                                           GroupEndCase{"LaterCompletion", true, "5", false, true},
                                           GroupEndCase{"NoStoredProgress", true, nullptr, false, true},
                                           GroupEndCase{"SkippedScene", false, "4", false, false}),
                         [](const ::testing::TestParamInfo<GroupEndCase>& info) { return info.param.name; });

}  // namespace
}  // namespace blood_test
