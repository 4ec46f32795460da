// The end of the heart transplant: the first scene hears "ALL_GAME_END" and ends the treatment,
// with the celebration and the first-completion reward only when no scene was skipped.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/EncodedValues.h"
#include "screens/LevelScene.h"
#include "screens/MapScene.h"
#include "app/StoredKeys.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"
#include "levels/Level2/Level2_2.h"
#include "libs/QZFireworks.h"
#include "tests/game/levels/Level2/Level2Fixture.h"
#include "tests/jni/support/JvmTest.h"

namespace level2_test {
namespace {

// Only the start of the logged line. The completion test appends the label and value to count the
// exact line, while the other tests search for this part alone.
constexpr const char* kExitLine = "category: heart transplant surgery action: exit";
constexpr const char* kFinishLine =
    "category: vantor1.0_levelfinish action: vantor1.0_levelfinish label: vantor1.0_levelfinish value: 2";

class Level2GroupEndTest : public Level2Fixture {
protected:
    void SetUp() override {
        Level2Fixture::SetUp();
        ASSERT_TRUE(jvmtest::startStandins());
        javahost::clearCalls();
        // A known balance that isn't zero: a reward shows as 180, that is 55 + 125, and no reward
        // leaves exactly 55.
        setIntEncoded(StoredKeys::kCoins, 55);
    }

    // The fireworks laid on the first scene by the group end.
    bool celebrating() const {
        // Both type and z-order must match, so fireworks laid at another order, or on a node other
        // than the first scene, don't count.
        for (engine::Node* child : m_level->getChildren())
            if (dynamic_cast<namespaceQZ::QZFireworks*>(child) && child->getLocalZOrder() == 100) return true;
        return false;
    }
    int coins() const { return engine::Value::parseInt(getIntEncoded(StoredKeys::kCoins, 0)); }
    // Counts only the recorded screen events that carry the level-finish name, so other events
    // sent by the scene don't disturb the result.
    int analyticsFinishCalls() const {
        int n = 0;
        for (const std::string& call : jvmtest::callsOf("AnalyticsCenterJni.sendScreenEvent"))
            if (call.find("vantor1.0_levelfinish") != std::string::npos) ++n;
        return n;
    }
    bool inClosingRoom() const { return inRoom(19); }
    // Posts the notification directly, so a test needn't play or skip through to the last scene.
    // The waits for the closing room are measured from here.
    void endGroup() {
        engine::NotificationCenter::getInstance()->postNotification(Level2::kAllGameEnd);
        stepFrames(1);
    }
};

struct Completion {
    const char* name;
    const char* storedProgress;  // nullptr: nothing stored
    bool firstTime;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Completion. Without it a failing case would be printed as raw bytes.
void PrintTo(const Completion& c, std::ostream* os) {
    *os << c.name;
}

class Level2CompletionTest : public Level2GroupEndTest, public ::testing::WithParamInterface<Completion> {};

TEST_P(Level2CompletionTest, FinishedTreatmentCelebratesAndRewardsOnlyTheFirstCompletion) {
    const Completion& c = GetParam();
    // A null leaves the key unwritten, which keeps "nothing stored" a separate case from a stored
    // "0".
    if (c.storedProgress) setStringEncoded(StoredKeys::kProgress, c.storedProgress, false);
    ASSERT_NE(openScene(), nullptr);
    // Cleared after opening, so the exact counts below cover the group end alone.
    clearLog();
    clearAudio();
    // Every scene of the group was finished through its tools.
    Level2::IsAllGameFinished = true;
    endGroup();

    EXPECT_EQ(logCount(std::string(kExitLine) + " label: vantor1.0_core_hearttransplant value: 0"), 1);
    EXPECT_EQ(logCount(kFinishLine), 1);
    EXPECT_EQ(analyticsFinishCalls(), 1);
    EXPECT_EQ(coins(), c.firstTime ? 180 : 55);
    EXPECT_EQ(MapScene::s_whichLevelCompleted, c.firstTime ? 1 : 0);
    EXPECT_TRUE(celebrating());
    EXPECT_EQ(m_level->getBody()->getAnimation()->getCurrentMovementID(), "smile");
    const auto sounds = audioFiles("playEffect");
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Sounds/Public/leveldone.mp3"), sounds.end());

    // Brackets the delay: no closing room after 0.9 s, but there by about 2.2 s in total.
    step(0.9);
    EXPECT_FALSE(inClosingRoom());
    step(1.3);
    EXPECT_TRUE(inClosingRoom());
}

INSTANTIATE_TEST_SUITE_P(StoredProgress, Level2CompletionTest,
                         ::testing::Values(Completion{"NothingStored", nullptr, true},
                                           Completion{"Zero", "0", true}, Completion{"One", "1", false},
                                           Completion{"Three", "3", false}),
                         [](const ::testing::TestParamInfo<Completion>& info) {
                             // Becomes part of the test's name, so each must be unique and hold
                             // only letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST_F(Level2GroupEndTest, SkippedFirstSceneEndsWithoutCelebrationOrReward) {
    ASSERT_NE(openScene(), nullptr);
    skipByButton();
    ASSERT_FALSE(Level2::IsAllGameFinished);
    bool stacked = false;
    for (engine::Node* child : runningScene()->getChildren())
        if (dynamic_cast<Level2_2*>(child)) stacked = true;
    // Makes sure the end is heard by a first scene that already has the next one stacked beside
    // it.
    ASSERT_TRUE(stacked);

    clearLog();
    endGroup();
    EXPECT_TRUE(logContains(kExitLine));
    EXPECT_FALSE(logContains(kFinishLine));
    EXPECT_EQ(analyticsFinishCalls(), 0);
    EXPECT_EQ(coins(), 55);
    EXPECT_EQ(MapScene::s_whichLevelCompleted, 0);
    EXPECT_FALSE(celebrating());
    step(0.9);
    EXPECT_FALSE(inClosingRoom());
    step(1.3);
    EXPECT_TRUE(inClosingRoom());
}

TEST_F(Level2GroupEndTest, ALaterSceneSkippedClearsTheRewardForTheWholeTreatment) {
    ASSERT_NE(openScene(), nullptr);
    // The first scene finished through its tools, the second skipped.
    m_level->setGameFinish(false, 0.f);
    // Skipping after the finish still hands over, and the flag stays true, as asserted below.
    m_level->skip();
    stepFrames(1);
    ASSERT_TRUE(Level2::IsAllGameFinished);
    Level2_2* second = nullptr;
    for (engine::Node* child : runningScene()->getChildren())
        if (auto* next = dynamic_cast<Level2_2*>(child)) second = next;
    ASSERT_NE(second, nullptr);
    // One skipped scene is enough to turn the flag back to false, and the first scene reads it at
    // the group end.
    second->skip();
    EXPECT_FALSE(Level2::IsAllGameFinished);

    endGroup();
    EXPECT_EQ(coins(), 55);
    EXPECT_FALSE(celebrating());
}

TEST_F(Level2GroupEndTest, OffStageTheSceneNoLongerListens) {
    ASSERT_NE(openScene(), nullptr);
    // Keeps the layer alive once its parent drops its reference, so the silence checked below
    // can't come merely from its destruction.
    m_level->retain();
    m_level->removeFromParent();
    stepFrames(1);
    endGroup();
    EXPECT_FALSE(logContains(kExitLine));
    EXPECT_EQ(coins(), 55);
    m_level->release();
    // The release above may destroy the layer, and the fixture's helpers test this pointer for
    // null before using it.
    m_level = nullptr;
}

}  // namespace
}  // namespace level2_test
