// The end of the dental surgery: the entry layer hears "ALL_GAME_END", restores the patient and
// returns to the closing clinic room, with the reward only at the first completion and the
// celebration only when no scene was skipped.
#include <ostream>
#include <string>

#include "app/EncodedValues.h"
#include "screens/LevelScene.h"
#include "screens/MapScene.h"
#include "app/StoredKeys.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "levels/Level4/Level4_2.h"
#include "levels/Level4/Level4_3.h"
#include "levels/Level4/Level4_4.h"
#include "libs/QZFireworks.h"
#include "tests/game/levels/Level4/Level4Fixture.h"

namespace level4_test {
namespace {

// Shared ground for the group-ending tests. The helpers read `m_level`, so openScene() must have
// succeeded before celebrating() or endGroup() is of use.
class Level4GroupEndTest : public Level4Fixture {
protected:
    void SetUp() override {
        Level4Fixture::SetUp();
        // A starting balance unlike the 2000 expected after a reward, so an untouched purse and a
        // rewarded one cannot be confused.
        setIntEncoded(StoredKeys::kCoins, 55);
    }
    // Searches the entry layer's direct children, even when a later scene is the one under test; a
    // fireworks node at another z-order does not count.
    bool celebrating() const {
        for (engine::Node* child : m_level->getChildren())
            if (dynamic_cast<namespaceQZ::QZFireworks*>(child) && child->getLocalZOrder() == 100) return true;
        return false;
    }
    int coins() const { return engine::Value::parseInt(getIntEncoded(StoredKeys::kCoins, 0)); }
    bool inClosingRoom() const { return inRoom(21); }
    // Posts the ending directly, so a test can reach it without playing the later scenes; the one
    // frame lets the first effects run.
    void endGroup() {
        engine::NotificationCenter::getInstance()->postNotification(Level4::kAllGameEnd);
        stepFrames(1);
    }
};

// One row of the completion table: the stored progress and the skip flag go in, `rewarded` is the
// expected outcome.
struct Completion {
    const char* name;
    const char* storedProgress;  // nullptr: nothing stored
    // Both an input, copied into the group's flag, and the expectation for fireworks, sound and
    // the "happy" movement.
    bool allFinished;
    bool rewarded;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// Completion; failures then show the case's name.
void PrintTo(const Completion& c, std::ostream* os) {
    *os << c.name;
}

class Level4CompletionTest : public Level4GroupEndTest, public ::testing::WithParamInterface<Completion> {};

TEST_P(Level4CompletionTest, RewardOnlyAtTheFirstCompletionCelebrationOnlyWhenNothingWasSkipped) {
    const Completion& c = GetParam();
    if (c.storedProgress) setStringEncoded(StoredKeys::kProgress, c.storedProgress, false);
    ASSERT_NE(openScene(), nullptr);
    // The patient as the closing scene leaves it: zoomed, then partly back.
    m_level->getBody()->setScale(1.5f);
    m_level->getBody()->setPosition(Vec2(100, 100));
    m_level->getBody()->setVisible(false);
    // The flag is static and outlives a scene, so each case sets it explicitly before the ending
    // reads it.
    Level4::IsAllGameFinished = c.allFinished;
    clearAudio();
    endGroup();

    // Coins and the completed level are already settled one frame after the notification, ahead of
    // the celebration.
    EXPECT_EQ(coins(), c.rewarded ? 2000 : 55);
    EXPECT_EQ(MapScene::s_whichLevelCompleted, c.rewarded ? 4 : 0);
    stepFrames(1);
    EXPECT_TRUE(m_level->getBody()->isVisible());
    EXPECT_FLOAT_EQ(m_level->getBody()->getScale(), 1.f);
    EXPECT_EQ(m_level->getBody()->getPosition(), Vec2(320, 300));
    EXPECT_FALSE(celebrating());

    step(0.1);
    EXPECT_EQ(celebrating(), c.allFinished);
    EXPECT_EQ(plays("Sounds/Public/leveldone.mp3"), c.allFinished ? 1 : 0);
    // The flag also decides the wait: with the celebration the room is still closed after about
    // 0.9 s and open by 1.2 s; without it, closed at 0.6 s and open by 0.8 s.
    if (c.allFinished) {
        EXPECT_EQ(m_level->getBody()->getAnimation()->getCurrentMovementID(), "happy");
        // "happy" lasts 1 s.
        step(0.8);
        EXPECT_FALSE(inClosingRoom());
        step(0.3);
    } else {
        step(0.5);
        EXPECT_FALSE(inClosingRoom());
        step(0.2);
    }
    EXPECT_TRUE(inClosingRoom());
}

// Only a stored "3" can earn the reward, and only with nothing skipped; missing, lower, higher and
// unparsable progress still celebrate but pay nothing.
INSTANTIATE_TEST_SUITE_P(
    StoredProgress, Level4CompletionTest,
    ::testing::Values(Completion{"FirstCompletion", "3", true, true}, Completion{"FirstButSkipped", "3", false, false},
                      Completion{"NothingStored", nullptr, true, false}, Completion{"Earlier", "2", true, false},
                      Completion{"AlreadyDone", "4", true, false}, Completion{"Garbled", "x3", true, false}),
    [](const ::testing::TestParamInfo<Completion>& info) { return std::string(info.param.name); });

TEST_F(Level4GroupEndTest, EveryHandOverStacksTheNextSceneAndTheLastOneEndsTheGroup) {
    setStringEncoded(StoredKeys::kProgress, "3", false);
    ASSERT_NE(openScene(), nullptr);
    // Each scene finished through its tools keeps the group's flag.
    for (int i = 0; i < 3; ++i) {
        // Marking the scene finished first is what lets skip() hand over without clearing the
        // group's flag.
        m_layer->setGameFinish(false, 0.f);
        m_layer->skip();
        stepFrames(2);
        // stacked() also moves `m_layer` to the scene it finds, so the next pass finishes that
        // one; after pass 2 it is Level4_4.
        if (i == 0) {
            ASSERT_NE(stacked<Level4_2>(), nullptr);
        }
        if (i == 1) {
            ASSERT_NE(stacked<Level4_3>(), nullptr);
        }
        if (i == 2) {
            ASSERT_NE(stacked<Level4_4>(), nullptr);
        }
        EXPECT_TRUE(Level4::IsAllGameFinished);
    }
    m_layer->setGameFinish(false, 0.f);
    m_layer->skip();
    EXPECT_TRUE(Level4::IsAllGameFinished);
    step(0.6);
    EXPECT_FALSE(m_layer->isVisible());
    EXPECT_EQ(coins(), 2000);
    EXPECT_EQ(MapScene::s_whichLevelCompleted, 4);
    step(0.2);
    EXPECT_TRUE(celebrating());
}

TEST_F(Level4GroupEndTest, ALaterSceneSkippedClearsTheRewardForTheWholeGroup) {
    setStringEncoded(StoredKeys::kProgress, "3", false);
    ASSERT_NE(openScene(), nullptr);
    m_level->setGameFinish(false, 0.f);
    m_level->skip();
    stepFrames(2);
    ASSERT_NE(stacked<Level4_2>(), nullptr);
    // With no setGameFinish() before it, this skip clears the flag, and finishing the two scenes
    // after it does not set it again.
    m_layer->skip();  // unfinished
    EXPECT_FALSE(Level4::IsAllGameFinished);
    stepFrames(2);
    ASSERT_NE(stacked<Level4_3>(), nullptr);
    m_layer->setGameFinish(false, 0.f);
    m_layer->skip();
    stepFrames(2);
    ASSERT_NE(stacked<Level4_4>(), nullptr);
    m_layer->setGameFinish(false, 0.f);
    m_layer->skip();
    EXPECT_FALSE(Level4::IsAllGameFinished);
    // Longer than the 0.8 s in which a full run pays and celebrates, so finding neither here is
    // not a matter of looking too early.
    step(0.9);
    EXPECT_EQ(coins(), 55);
    EXPECT_FALSE(celebrating());
}

}  // namespace
}  // namespace level4_test
