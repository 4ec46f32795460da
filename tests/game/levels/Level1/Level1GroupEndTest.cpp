// The end of the chest surgery: the entry layer hears "ALL_GAME_END", puts the body back and
// ends the treatment, with the celebration only when no scene was skipped and the reward only at
// the treatment's first completion.
#include <ostream>
#include <string>

#include "app/EncodedValues.h"
#include "screens/LevelScene.h"
#include "screens/MapScene.h"
#include "app/StoredKeys.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"
#include "levels/Level1/Level1_3.h"
#include "libs/QZFireworks.h"
#include "tests/game/levels/Level1/Level1Fixture.h"

namespace level1_test {
namespace {

// Ends the chest surgery in different states and checks what the entry layer leaves behind: coins,
// map position, log lines, fireworks, body and closing room. SetUp() fixes the coins and the map
// position before a scene opens, so an unpaid end shows as unchanged values. The tests then open
// the entry scene or go on to the second one and call endGroup();
// expectClosingRoomAfterOneSecond() counts its time from that call and has to follow it directly.
constexpr const char* kExitLine =
    "category: chestsurgery action: exit label: vantor1.0_core_chestsurgery value: 0";
constexpr const char* kFinishLine =
    "category: vantor1.0_levelfinish action: vantor1.0_levelfinish label: vantor1.0_levelfinish value: 1";
constexpr int kCoinsBefore = 1234;

class Level1GroupEndTest : public Level1Fixture {
protected:
    void SetUp() override {
        Level1Fixture::SetUp();
        setIntEncoded(StoredKeys::kCoins, kCoinsBefore);
        MapScene::s_whichLevelCompleted = 0;
    }
    bool celebrating() const {
        for (engine::Node* child : m_level->getChildren())
            if (dynamic_cast<namespaceQZ::QZFireworks*>(child) && child->getLocalZOrder() == 100) return true;
        return false;
    }
    int coins() const { return engine::Value::parseInt(getIntEncoded(StoredKeys::kCoins, 0)); }
    bool inClosingRoom() const { return inRoom(18); }
    void endGroup() {
        engine::NotificationCenter::getInstance()->postNotification(Level1::kAllGameEnd);
        stepFrames(1);
    }
    // The group end comes 1 s before the fade to the closing room, which takes 1 s.
    void expectClosingRoomAfterOneSecond() {
        // With the frame stepped by endGroup() this is about 0.92 s, just short of the change; the
        // next 1.3 s bring it to about 2.2 s, past the wait and the fade together.
        step(0.9);
        EXPECT_FALSE(inClosingRoom());
        step(1.3);
        EXPECT_TRUE(inClosingRoom());
    }
};

struct Completion {
    const char* name;
    const char* storedProgress;  // nullptr: nothing stored
    bool firstTime;
};

void PrintTo(const Completion& c, std::ostream* os) {
    *os << c.name;
}

class Level1CompletionTest : public Level1GroupEndTest, public ::testing::WithParamInterface<Completion> {};

TEST_P(Level1CompletionTest, FinishedTreatmentCelebratesAndRewardsOnlyTheFirstCompletion) {
    const Completion& c = GetParam();
    if (c.storedProgress) setStringEncoded(StoredKeys::kProgress, c.storedProgress, false);
    ASSERT_NE(openSecondScene(), nullptr);
    // The later scenes left the body moved, enlarged and hidden.
    engine::Armature* body = m_level->getBody();
    body->setPosition(Vec2(320, 1100));
    body->setScale(1.6f);
    body->setVisible(false);
    // Drops what was logged and played while the scenes opened, so the counts of 1 below belong to
    // the end alone.
    clearLog();
    clearAudio();
    // Set by hand, so that the stored progress is the only thing that varies between the cases.
    Level1::IsAllGameFinished = true;
    endGroup();

    EXPECT_TRUE(body->isVisible());
    EXPECT_FLOAT_EQ(body->getScale(), 1.f);
    EXPECT_EQ(body->getPosition(), Vec2(320, 700));
    EXPECT_EQ(logCount(kExitLine), 1);
    EXPECT_EQ(logCount(kFinishLine), 1);
    EXPECT_EQ(coins(), c.firstTime ? 500 : kCoinsBefore);
    EXPECT_EQ(MapScene::s_whichLevelCompleted, c.firstTime ? 2 : 0);
    EXPECT_TRUE(celebrating());
    EXPECT_EQ(bodyMovement(), "smile");
    EXPECT_EQ(effectCount("Sounds/Public/leveldone.mp3"), 1);
    expectClosingRoomAfterOneSecond();
}

// Only the exact value "1" counts as the first completion: lower, higher, missing and non-numeric
// progress all celebrate but leave the 1234 coins and the map position 0.
INSTANTIATE_TEST_SUITE_P(StoredProgress, Level1CompletionTest,
                         ::testing::Values(Completion{"NothingStored", nullptr, false},
                                           Completion{"Zero", "0", false}, Completion{"One", "1", true},
                                           Completion{"Two", "2", false}, Completion{"Five", "5", false},
                                           Completion{"NotANumber", "x", false}),
                         [](const ::testing::TestParamInfo<Completion>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Level1GroupEndTest, TheFirstCompletionSetsTheCoinsRatherThanAddingThem) {
    setStringEncoded(StoredKeys::kProgress, "1", false);
    // Adding the reward to 20 would give 520; 500 shows that it replaces the balance.
    setIntEncoded(StoredKeys::kCoins, 20);
    ASSERT_NE(openScene(), nullptr);
    endGroup();
    EXPECT_EQ(coins(), 500);
}

TEST_F(Level1GroupEndTest, SkippedFirstSceneStacksTheSecondAndEndsWithoutCelebrationOrReward) {
    // With this progress a finished treatment would pay, so the unchanged coins below come from
    // the skip alone.
    setStringEncoded(StoredKeys::kProgress, "1", false);
    ASSERT_NE(openScene(), nullptr);
    // The skip button before any tool: its yes, then the finish pop-up's confirmation.
    ASSERT_NO_FATAL_FAILURE(skipByButton());
    EXPECT_FALSE(Level1::IsAllGameFinished);
    ASSERT_NE(stackedLayer<Level1_2>(), nullptr);
    EXPECT_EQ(bodyMovement(), "default_2");

    clearLog();
    clearAudio();
    endGroup();
    EXPECT_EQ(logCount(kExitLine), 1);
    EXPECT_FALSE(logContains(kFinishLine));
    EXPECT_EQ(coins(), kCoinsBefore);
    EXPECT_EQ(MapScene::s_whichLevelCompleted, 0);
    EXPECT_FALSE(celebrating());
    EXPECT_EQ(effectCount("Sounds/Public/leveldone.mp3"), 0);
    EXPECT_EQ(bodyMovement(), "default");
    expectClosingRoomAfterOneSecond();
}

TEST_F(Level1GroupEndTest, ALaterSceneSkippedClearsTheRewardForTheWholeTreatment) {
    setStringEncoded(StoredKeys::kProgress, "1", false);
    ASSERT_NE(openSecondScene(), nullptr);
    // openSecondScene() calls setGameFinish() before skip(), which leaves the flag set; the plain
    // skip() below clears it.
    ASSERT_TRUE(Level1::IsAllGameFinished);
    m_second->skip();
    EXPECT_FALSE(Level1::IsAllGameFinished);
    endGroup();
    EXPECT_EQ(coins(), kCoinsBefore);
    EXPECT_FALSE(celebrating());
}

TEST_F(Level1GroupEndTest, AZoomStillRunningAtTheEndDoesNotCarryTheBodyOff) {
    ASSERT_NE(openSecondScene(), nullptr);
    QZTool* magnet = tool("magnet");
    // With xray passed, holding the magnet for 0.5 s starts it; the assertion below makes sure of
    // that before the end is posted.
    passTool("xray");
    touchDown(grip(magnet));
    step(0.5);
    ASSERT_TRUE(m_second->isMagnetStarted());
    touchUp(grip(magnet));
    stepFrames(1);
    endGroup();
    // Gives a zoom left running time to move the body, yet stops before the closing room comes at
    // 1 s.
    step(0.9);
    EXPECT_EQ(m_level->getBody()->getPosition(), Vec2(320, 700));
    EXPECT_TRUE(m_level->getBody()->isVisible());
    EXPECT_FLOAT_EQ(m_level->getBody()->getScale(), 1.f);
}

TEST_F(Level1GroupEndTest, OffStageTheEntryLayerNoLongerListens) {
    ASSERT_NE(openScene(), nullptr);
    // This extra reference keeps the layer alive after it leaves its parent, so the silence below
    // means that it stopped listening and not that it was destroyed.
    m_level->retain();
    m_level->removeFromParent();
    stepFrames(1);
    clearLog();
    endGroup();
    EXPECT_FALSE(logContains(kExitLine));
    // Balances retain() and may destroy the layer, so both pointers to it are cleared afterwards;
    // the fixture's helpers such as tool() and bodyMovement() test them for null.
    m_level->release();
    m_level = nullptr;
    m_layer = nullptr;
}

}  // namespace
}  // namespace level1_test
