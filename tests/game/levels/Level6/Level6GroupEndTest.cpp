// The end of the injection and its way out: the skip button, a new play, a skip in the middle of
// a step, and the scene built from files that lack parts.
#include <string>

#include "app/EncodedValues.h"
#include "screens/LevelScene.h"
#include "screens/MapScene.h"
#include "app/StoredKeys.h"
#include "engine/events/NotificationCenter.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "libs/QZFireworks.h"
#include "tests/game/levels/Level6/Level6Fixture.h"

namespace level6_test {
namespace {

// The whole line, value included, so logCount can show that the exit is reported exactly once.
constexpr const char* kExitLine =
    "category: injection  action: exit label: vantor1.0_core_injection value: 0";
// Only the front part of the logged line. logContains therefore finds it whatever label and value
// follow.
constexpr const char* kFinishLine = "category: vantor1.0_levelfinish action: vantor1.0_levelfinish";

class Level6GroupEndTest : public Level6Fixture {
protected:
    // Fireworks count only as a direct child of the level at z-order 100; the type alone is not
    // enough.
    bool celebrating() const {
        for (engine::Node* child : m_level->getChildren())
            if (dynamic_cast<namespaceQZ::QZFireworks*>(child) && child->getLocalZOrder() == 100) return true;
        return false;
    }
    bool inClosingRoom() const { return inRoom(23); }
};

TEST_F(Level6GroupEndTest, TheSkipButtonEndsWithoutCelebrationAndStoresNothing) {
    // A known amount goes in first, so reading back "55" at the end shows that the skip paid no
    // reward and did not clear the store; a lost value would read as the default 0.
    setIntEncoded(StoredKeys::kCoins, 55);
    ASSERT_NE(openScene(), nullptr);
    // Some tools used first.
    tapTool("alcoholBottle");
    // Gives the opening of the bottle time to end, so the skip comes with one tool done and the
    // others still open.
    step(0.7);
    clearLog();
    skipByButton();
    // The flag falls within the button's own call, while the exit line is logged only during the
    // half second after it. Checking both before any time passes pins that order down.
    EXPECT_FALSE(Level6::IsAllGameFinished);
    EXPECT_FALSE(logContains(kExitLine));
    step(0.5);
    EXPECT_EQ(logCount(kExitLine), 1);
    EXPECT_FALSE(logContains(kFinishLine));
    EXPECT_FALSE(celebrating());
    EXPECT_NE(m_level->getBody()->getAnimation()->getCurrentMovementID(), "happy");
    // The closing room is still absent 0.5 + 0.8 = 1.3 s after the button and must be there by 2.7
    // s.
    step(0.8);
    EXPECT_FALSE(inClosingRoom());
    step(1.4);
    EXPECT_TRUE(inClosingRoom());
    EXPECT_EQ(getIntEncoded(StoredKeys::kCoins, 0), "55");
    EXPECT_EQ(getStringEncoded(StoredKeys::kProgress, "", false), "");
    EXPECT_EQ(MapScene::s_whichLevelCompleted, 0);
}

TEST_F(Level6GroupEndTest, ANewPlayStartsFinishedWhateverTheLastOneLeft) {
    ASSERT_NE(openScene(), nullptr);
    m_level->skip();
    ASSERT_FALSE(Level6::IsAllGameFinished);
    // Index 5 yields a Level6, and building it sets the static flag back to true. Without that,
    // the false left by the skip would carry over into the next play.
    CustomLevelLayer* next = CustomLevelLayer::getLevelLayer(5, 0);
    ASSERT_NE(dynamic_cast<Level6*>(next), nullptr);
    EXPECT_TRUE(Level6::IsAllGameFinished);
    // The group end celebrates a play finished through its tools.
    clearLog();
    // In place of playing seven tools, the finish state is reset, the flag raised by hand and the
    // group end posted directly. The flag must be true before the post, because it decides whether
    // the end celebrates.
    m_level->setGameFinish(false, 0.f);
    Level6::IsAllGameFinished = true;
    engine::NotificationCenter::getInstance()->postNotification(Level6::kAllGameEnd);
    EXPECT_TRUE(logContains(kFinishLine));
    EXPECT_TRUE(celebrating());
    EXPECT_EQ(m_level->getBody()->getAnimation()->getCurrentMovementID(), "happy");
}

TEST_F(Level6GroupEndTest, ASkipWhileTheVialWaitsForAShakeLeavesNothingBehind) {
    ASSERT_NE(openScene(), nullptr);
    openBottleAndWetSwab();
    cleanArm();
    joinNeedle();
    tapTool("bottle");
    step(1.1);
    ASSERT_TRUE(m_level->isShakeArmed());
    // The skip has to disarm the shake and drop the vial within this call, as the two checks below
    // run before the next frame.
    m_level->skip();
    EXPECT_FALSE(m_level->isShakeArmed());
    EXPECT_EQ(m_level->getShakeBottle(), nullptr);
    stepFrames(2);
    // The shake that comes now reaches nothing.
    accelerate(0.0, 0.0, -1.0);
    // From (0, 0, -1) to (2, 0, -1) the squared change is 4, far over the 0.2 a shake needs, so an
    // armed level would have given the needle its target here.
    accelerate(2.0, 0.0, -1.0);
    stepFrames(1);
    EXPECT_EQ(tool("needle")->getBoneRectCount(), 0);
    EXPECT_FALSE(tool("needle")->isEnable());
}

TEST_F(Level6GroupEndTest, TheShakeOfAnEarlierPlayDoesNotCountInTheNextOne) {
    ASSERT_NE(openScene(), nullptr);
    openBottleAndWetSwab();
    cleanArm();
    joinNeedle();
    shakeVial();
    ASSERT_EQ(tool("needle")->getBoneRectCount(), 1);

    // A new play of the level with the device held still, tilted unlike the last sample.
    runEmptyScene();
    stepFrames(2);
    ASSERT_NE(openScene(), nullptr);
    openBottleAndWetSwab();
    cleanArm();
    joinNeedle();
    tapTool("bottle");
    step(1.1);
    ASSERT_TRUE(m_level->isShakeArmed());
    // The first sample of a play may serve only as a baseline. Measured against a leftover (0, 0,
    // -1), this one would change by 1 + 1 = 2 and pass as a shake; the equal sample after it
    // changes by 0.
    accelerate(0.0, -1.0, 0.0);
    accelerate(0.0, -1.0, 0.0);
    stepFrames(1);
    EXPECT_TRUE(m_level->isShakeArmed());
    EXPECT_EQ(tool("needle")->getBoneRectCount(), 0);
}

TEST_F(Level6GroupEndTest, AfterTheNeedleHalvesTheDoneMarksCountBothHalvesAndNoMore) {
    ASSERT_NE(openScene(), nullptr);
    openBottleAndWetSwab();
    cleanArm();
    ASSERT_EQ(m_level->getDoneToolCount(), 2);
    joinNeedle();
    // alcohol bottle, swab, needle1 and needle2: four of the bar's seven.
    EXPECT_EQ(m_level->getDoneToolCount(), 4);
}

TEST_F(Level6GroupEndTest, TheDestroyedLayerDropsItsSkeletons) {
    ASSERT_NE(openScene(), nullptr);
    auto* data = engine::ArmatureDataManager::getInstance();
    // Proves that the data was loaded at all; otherwise the null checks at the end would pass
    // without a release.
    ASSERT_NE(data->getAnimationData("needletube_2"), nullptr);
    runEmptyScene();
    m_level = nullptr;
    stepFrames(3);
    EXPECT_EQ(data->getAnimationData("needletube_2"), nullptr);
    EXPECT_EQ(data->getAnimationData("AlcoholBottle"), nullptr);
    EXPECT_EQ(data->getAnimationData("level6_body"), nullptr);
}

TEST_F(Level6GroupEndTest, ASiteOfTwoBonesNeedsBothCleaned) {
    useData("twobones");
    ASSERT_NE(openScene(), nullptr);
    engine::Node* first = display(m_level->getBody(), "alcohol_1");
    engine::Node* second = display(m_level->getBody(), "alcohol_2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_EQ(second->getOpacity(), 0);
    openBottleAndWetSwab();
    QZTool* swab = tool("swab_cotton");
    ASSERT_NE(swab, nullptr);
    ASSERT_EQ(swab->getBoneRectCount(), 2);
    // The centre is read before rubbing, because a cleaned bone loses its rectangle.
    const Vec2 c1 = center(swab->getBoneRect("alcohol_1"));
    carryTo(swab, c1);
    // A bone needs 64 moves at 4 opacity each, so 70 finish it with some to spare.
    rub(swab, c1, 70);
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(swab->getBoneRectCount(), 1);
    EXPECT_TRUE(swab->isEnable());
    // One clean bone does not finish the swab: the only done tool is still the alcohol bottle.
    EXPECT_EQ(m_level->getDoneToolCount(), 1);
    const Vec2 c2 = center(swab->getBoneRect("alcohol_2"));
    // The finger stays down between the bones; ten moves of a tenth each cover the way from c1 to
    // c2.
    for (int i = 1; i <= 10; ++i) moveFinger(m_finger + (c2 - c1) * 0.1f);
    rub(swab, c2, 70);
    release();
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_EQ(m_level->getDoneToolCount(), 2);
    EXPECT_FALSE(swab->isEnable());
}

TEST_F(Level6GroupEndTest, ALayoutWithoutTheListLeavesThePickerEmpty) {
    useData("nopicker");
    ASSERT_NE(openScene(), nullptr);
    EXPECT_EQ(m_level->getItemList(), nullptr);
    EXPECT_TRUE(m_level->getItemButtons().empty());
    // The tools do not depend on the picker, so all seven are registered and the missing list is
    // only logged.
    EXPECT_EQ(m_level->getToolCount(), 7u);
    EXPECT_TRUE(logContains("has no ScrollView"));
}

TEST_F(Level6GroupEndTest, WithoutItsLayoutTheSceneIsNotBuilt) {
    useData("nolayout");
    // Opening still returns a layer without the layout; the failure shows in the null body and the
    // empty tool list.
    ASSERT_NE(openScene(), nullptr);
    step(0.5);
    EXPECT_EQ(m_level->getBody(), nullptr);
    EXPECT_EQ(m_level->getToolCount(), 0u);
}

}  // namespace
}  // namespace level6_test
