// The end of the knee surgery: the entry layer hears "ALL_GAME_END" and ends the treatment, with
// the celebration when every scene was finished through its tools and the first-completion
// reward only when the stored progress says this is the first time.
#include <ostream>
#include <string>

#include "app/EncodedValues.h"
#include "screens/MapScene.h"
#include "app/StoredKeys.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"
#include "libs/QZFireworks.h"
#include "tests/game/levels/Level3/Level3Fixture.h"

namespace level3_test {
namespace {

constexpr const char* kExitLine = "category: knee surgery 2 action: exit";
constexpr const char* kFinishLine = "category: vantor1.0_levelfinish";

class Level3GroupEndTest : public Level3Fixture {
protected:
    void SetUp() override {
        Level3Fixture::SetUp();
        MapScene::s_whichLevelCompleted = 0;
        setIntEncoded(StoredKeys::kCoins, 55);
    }
    bool celebrating() const {
        for (engine::Node* child : m_level->getChildren())
            if (dynamic_cast<namespaceQZ::QZFireworks*>(child) && child->getLocalZOrder() == 100) return true;
        return false;
    }
    int coins() const { return engine::Value::parseInt(getIntEncoded(StoredKeys::kCoins, 0)); }
    int finishLines() const {
        int n = 0;
        for (const std::string& line : logTexts())
            if (line.find(kFinishLine) != std::string::npos) ++n;
        return n;
    }
    void endGroup() {
        engine::NotificationCenter::getInstance()->postNotification(Level3::kAllGameEnd);
        stepFrames(1);
    }
};

struct Completion {
    const char* name;
    const char* storedProgress;  // nullptr: nothing stored
    bool allFinished;
    bool reward;
};

void PrintTo(const Completion& c, std::ostream* os) {
    *os << c.name;
}

class Level3CompletionTest : public Level3GroupEndTest, public ::testing::WithParamInterface<Completion> {};

TEST_P(Level3CompletionTest, RewardOnlyAtTheFirstCompletionCelebrationWheneverAllWasFinished) {
    const Completion& c = GetParam();
    if (c.storedProgress) setStringEncoded(StoredKeys::kProgress, c.storedProgress, false);
    ASSERT_NE(openScene(), nullptr);
    clearLog();
    clearAudio();
    Level3::IsAllGameFinished = c.allFinished;
    endGroup();

    EXPECT_TRUE(logContains(kExitLine));
    EXPECT_EQ(coins(), c.reward ? 1000 : 55);
    EXPECT_EQ(MapScene::s_whichLevelCompleted, c.reward ? 3 : 0);
    // Nothing celebrates before 0.1 s.
    EXPECT_FALSE(celebrating());
    EXPECT_EQ(finishLines(), 0);
    step(0.15);
    EXPECT_EQ(celebrating(), c.allFinished);
    EXPECT_EQ(finishLines(), c.allFinished ? 1 : 0);
    EXPECT_EQ(plays("Sounds/Public/leveldone.mp3"), c.allFinished ? 1 : 0);
    if (c.allFinished) {
        EXPECT_EQ(bodyMovement(), "smile");
    }

    // The way to the room starts at the end of the smile (0.7 s), or 0.6 s after the 0.1 s.
    step(0.45);
    EXPECT_FALSE(inClosingRoom());
    step(0.5);
    EXPECT_TRUE(inClosingRoom());
}

INSTANTIATE_TEST_SUITE_P(
    StoredProgress, Level3CompletionTest,
    ::testing::Values(Completion{"NothingStored", nullptr, true, false}, Completion{"Zero", "0", true, false},
                      Completion{"One", "1", true, false}, Completion{"Two", "2", true, true},
                      Completion{"Three", "3", true, false}, Completion{"TwoButSkipped", "2", false, false}),
    [](const ::testing::TestParamInfo<Completion>& info) { return std::string(info.param.name); });

TEST_F(Level3GroupEndTest, TheWholeChainEndsInTheClosingRoomOnce) {
    setStringEncoded(StoredKeys::kProgress, "2", false);
    ASSERT_NE(openScene(), nullptr);
    // Every scene finished through its tools, then confirmed.
    m_level->setGameFinish(false, 0.f);
    m_level->skip();
    stepFrames(2);
    Level3_2* second = stacked<Level3_2>();
    ASSERT_NE(second, nullptr);
    second->setGameFinish(false, 0.f);
    second->skip();
    stepFrames(2);
    Level3_3* third = stacked<Level3_3>();
    ASSERT_NE(third, nullptr);
    third->setGameFinish(false, 0.f);
    third->skip();
    // A second announcement changes nothing.
    third->skip();
    step(0.6);
    endGroup();
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(MapScene::s_whichLevelCompleted, 3);
    step(2.5);
    EXPECT_TRUE(inClosingRoom());
    int rooms = 0;
    for (engine::Node* child : runningScene()->getChildren())
        if (dynamic_cast<LevelScene*>(child)) ++rooms;
    EXPECT_EQ(rooms, 1);
}

TEST_F(Level3GroupEndTest, ABodyThatCannotCelebrateStillReachesTheClosingRoom) {
    ASSERT_NE(openScene(), nullptr);
    clearLog();
    // The group end with a celebration the body's data does not have: no movement end would come.
    const CustomLevelLayer::GroupEnd end{2, 1000, 3, "cartwheel", 20, 0.1f, true, 0.6f, false};
    m_level->endGroup(end, true, m_level->getBody());
    step(0.15);
    EXPECT_TRUE(celebrating());
    EXPECT_EQ(finishLines(), 1);
    EXPECT_TRUE(logContains("cannot play \"cartwheel\""));
    step(0.4);
    EXPECT_FALSE(inClosingRoom());
    step(0.2);
    EXPECT_TRUE(inClosingRoom());
}

TEST_F(Level3GroupEndTest, OffStageTheEntryLayerNoLongerListens) {
    ASSERT_NE(openScene(), nullptr);
    m_level->retain();
    m_level->removeFromParent();
    stepFrames(1);
    endGroup();
    EXPECT_FALSE(logContains(kExitLine));
    m_level->release();
    m_level = nullptr;
}

}  // namespace
}  // namespace level3_test
