// The closing scene played by touches: four stitches, the paste, the bandage chosen from the
// picker and wound on in two passes; then the group end with the stored progress cases.
#include <ostream>
#include <string>

#include "app/EncodedValues.h"
#include "screens/MapScene.h"
#include "app/StoredKeys.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"
#include "libs/ClipLayer.h"
#include "libs/QZTouchableSprite.h"
#include "tests/game/levels/Level1/Level1LateFixture.h"

namespace level1_test {
namespace {

// Drives the closing scene by simulated touches and checks both what it shows and what the end of
// the group leaves in storage. An observer registered before each test counts the group-end
// notifications and notes whether the scene was already hidden, so tests step on for a while after
// the last touch before reading those fields. The helpers follow the order of the tool bar,
// stitches, paste, then binder, because each later tool is reached through the page turn of the
// one before. The parameterized suite reuses the same path with different stored progress and
// skips to check the reward.
constexpr int kCoinsBefore = 1234;

class Level1_4Test : public Level1LateFixture {
protected:
    void SetUp() override {
        Level1LateFixture::SetUp();
        // A balance other than the expected 500 lets a test tell a rewarded end from an untouched
        // one.
        setIntEncoded(StoredKeys::kCoins, kCoinsBefore);
        // This static outlives a single test, so a value left by an earlier one would spoil the
        // check for 0.
        MapScene::s_whichLevelCompleted = 0;
        m_observer = engine::Node::create();
        // The callback captures this, so the registration must not outlive the fixture; TearDown
        // removes it.
        engine::NotificationCenter::getInstance()->addObserver(
            m_observer.get(),
            [this](engine::Ref*) {
                ++m_groupEnds;
                // Visibility is sampled at the moment of the notification, since a later look
                // could not show which came first.
                m_hiddenAtEnd = m_fourth && !m_fourth->isVisible();
            },
            Level1_4::kAllGameEnd);
    }
    void TearDown() override {
        // Removal needs the same observer pointer and name as the registration, so it comes before
        // the reference is dropped and before the base fixture is torn down.
        engine::NotificationCenter::getInstance()->removeObserver(m_observer.get(), Level1_4::kAllGameEnd);
        m_observer = nullptr;
        Level1LateFixture::TearDown();
    }

    int coins() const { return engine::Value::parseInt(getIntEncoded(StoredKeys::kCoins, 0)); }

    void stitch() {
        useTool("stitches");
        // The stitch takes 0.5 s; the tool is back in the bar 0.8 s after its release.
        step(0.9);
    }
    void stitchAll() {
        for (int i = 0; i < 4; ++i) stitch();
        settle();
    }
    void laypaste() {
        useTool("paste");
        step(0.6);
        settle();
    }
    // Touches the binder (its use starts at the touch) and picks the bandage at `item`.
    void chooseBandage(std::size_t item) {
        QZTool* binder = tool("binder");
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_NE(binder, nullptr);
        tapAt(grip(binder));
        ASSERT_NE(m_fourth->getItemBox(), nullptr);
        ASSERT_TRUE(m_fourth->getItemBox()->isVisible());
        ASSERT_GT(m_fourth->getItemButtons().size(), item);
        tapAt(worldCenter(m_fourth->getItemButtons()[item].get()));
        ASSERT_NE(m_fourth->getGauzeRoll(), nullptr);
    }
    // The roll dragged by dx points in moves of `stepX`.
    void dragRoll(float dx, float stepX = 20.f) {
        namespaceQZ::QZTouchableSprite* roll = m_fourth->getGauzeRoll();
        ASSERT_NE(roll, nullptr);
        // The distance is rounded to the nearest whole number of moves, and fabs keeps the count
        // positive for leftward drags: -100 with steps of 20 gives 5. A distance under half a step
        // would give 0 moves.
        const int moves = static_cast<int>(std::fabs(dx) / stepX + 0.5f);
        stroke(worldCenter(roll), Vec2(dx, 0), moves);
    }
    float stripWidth() const {
        // The strip belongs to the current clip layer, which is replaced after the first pass, so
        // the width is asked for anew before each drag.
        engine::Node* strip = m_fourth->getClipLayer()->getChildByName("ClipGauze");
        return strip ? strip->getContentSize().width : 0.f;
    }
    void playToTheEnd() {
        stitchAll();
        laypaste();
        chooseBandage(2);
        // Ten points beyond the strip's width make sure the pass ends; the next drag goes the
        // other way because the second pass counts leftward moves.
        dragRoll(stripWidth() + 10);
        dragRoll(-(stripWidth() + 10));
    }

    engine::RefPtr<engine::Node> m_observer;
    int m_groupEnds = 0;
    bool m_hiddenAtEnd = false;
};

TEST_F(Level1_4Test, PlayedByTouchesFromTheStitchesToTheGroupEnd) {
    setStringEncoded(StoredKeys::kProgress, "1", false);
    ASSERT_NE(openFourthScene(), nullptr);
    engine::Sprite* wound = m_fourth->getWound();
    ASSERT_NE(wound, nullptr);
    EXPECT_TRUE(showsFrame(wound, "needle1_0.png"));

    Vec2 firstStitch;
    for (int i = 1; i <= 4; ++i) {
        useTool("stitches");
        engine::Node* s = findIn(m_fourth->getToolsLayer(), "Level1_4_stitch");
        ASSERT_NE(s, nullptr);
        if (i == 1) firstStitch = s->getPosition();
        // Stitches are laid at a fixed offset from the first: the third, for example, sits 80
        // points right and 16 up.
        EXPECT_NEAR(s->getPosition().x - firstStitch.x, 40.f * (i - 1), 0.01f);
        EXPECT_NEAR(s->getPosition().y - firstStitch.y, 8.f * (i - 1), 0.01f);
        step(0.9);
        EXPECT_EQ(m_fourth->getStitchCount(), i);
        EXPECT_TRUE(showsFrame(wound, "needle1_" + std::to_string(i) + ".png"));
    }
    EXPECT_EQ(effectCount("Sounds/Level3/needle.mp3"), 4);
    // Done: a fifth drag cannot happen.
    EXPECT_FALSE(tool("stitches")->isEnable());
    settle();
    EXPECT_EQ(page(), 1);

    useTool("paste");
    EXPECT_NE(findIn(m_fourth, "Level1_4_paste"), nullptr);
    EXPECT_EQ(effectCount("Sounds/Level1/magic_zing.mp3"), 1);
    step(0.6);
    settle();
    EXPECT_EQ(m_fourth->getDoneToolCount(), 2);
    EXPECT_EQ(page(), 2);

    chooseBandage(2);
    EXPECT_EQ(m_fourth->getChosenBandage(), 2);
    EXPECT_FALSE(m_fourth->getItemBox()->isVisible());
    EXPECT_FLOAT_EQ(m_fourth->getGauzeRoll()->getScaleX(), -1.f);
    EXPECT_EQ(m_fourth->getDragDirection(), Level1_4::kDragRight);
    // Kept only to compare addresses after the pass, never to be read through.
    ClipLayer* firstPass = m_fourth->getClipLayer();
    dragRoll(stripWidth() + 10);
    EXPECT_EQ(m_fourth->getGauzePass(), 1);
    EXPECT_NE(m_fourth->getClipLayer(), firstPass);
    EXPECT_FLOAT_EQ(m_fourth->getGauzeRoll()->getScaleX(), 1.f);
    EXPECT_EQ(m_fourth->getDragDirection(), Level1_4::kDragLeft);
    dragRoll(-(stripWidth() + 10));
    EXPECT_EQ(m_fourth->getGauzePass(), 2);
    EXPECT_EQ(m_fourth->getGauzeRoll(), nullptr);
    EXPECT_EQ(effectCount("Levels/VoiceOver/17.mp3"), 1);
    EXPECT_EQ(m_fourth->getDoneToolCount(), 3);

    confirmOwnFinish();
    EXPECT_TRUE(logContains("------->>>>>>12"));
    // Confirming the pop-up does not send the notification at once; it arrives within the
    // following 0.6 s.
    EXPECT_EQ(m_groupEnds, 0);
    step(0.6);
    EXPECT_EQ(m_groupEnds, 1);
    EXPECT_TRUE(m_hiddenAtEnd);
    EXPECT_TRUE(Level1::IsAllGameFinished);
    // The reward leaves exactly 500 and is not added to the 1234 held before.
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(MapScene::s_whichLevelCompleted, 2);
}

TEST_F(Level1_4Test, TheRollCountsOnlyMovesTheWayOfItsPassAndCarriesNoOvershoot) {
    ASSERT_NE(openFourthScene(), nullptr);
    stitchAll();
    laypaste();
    chooseBandage(0);
    namespaceQZ::QZTouchableSprite* roll = m_fourth->getGauzeRoll();
    const Vec2 start = roll->getPosition();
    const Vec2 cut = m_fourth->getClipLayer()->getCutOrigin();
    // The first pass runs to the right, so a leftward drag must move neither the roll nor the cut.
    dragRoll(-100);
    EXPECT_EQ(roll->getPosition(), start);
    EXPECT_EQ(m_fourth->getClipLayer()->getCutOrigin(), cut);
    EXPECT_FLOAT_EQ(m_fourth->getDragSum(), 0.f);

    // Back and forth: only the rightward moves count.
    const Vec2 from = worldCenter(roll);
    touchDown(from);
    stepFrames(1);
    for (const float x : {30.f, 10.f, 50.f}) {
        touchMove(from + Vec2(x, 0));
        stepFrames(1);
    }
    touchUp(from + Vec2(50, 0));
    stepFrames(1);
    // The finger goes 0, 30, 10, 50: +30 counts, -20 is ignored, +40 counts. The sum is 70
    // although the finger ends only 50 points from its start.
    EXPECT_FLOAT_EQ(m_fourth->getDragSum(), 70.f);
    EXPECT_FLOAT_EQ(roll->getPosition().x - start.x, 70.f);
    EXPECT_FLOAT_EQ(m_fourth->getClipLayer()->getCutOrigin().x - cut.x, 70.f);

    // A last move that overshoots ends the pass; the next pass starts from nothing.
    dragRoll(stripWidth() - 70 + 30, 40.f);
    EXPECT_EQ(m_fourth->getGauzePass(), 1);
    // The drag covered the remaining width plus 30 points, and that surplus must not appear in the
    // new pass.
    EXPECT_FLOAT_EQ(m_fourth->getDragSum(), 0.f);
    dragRoll(100);
    EXPECT_FLOAT_EQ(m_fourth->getDragSum(), 0.f);
    dragRoll(-100);
    // Leftward travel is summed as a positive amount, so the same limit check can serve both
    // passes.
    EXPECT_FLOAT_EQ(m_fourth->getDragSum(), 100.f);
}

TEST_F(Level1_4Test, WithoutThePickersListTheBandageCannotGoOnAndTheSceneStillEndsBySkip) {
    // A layout whose picker box has no "ScrollView": the picker has no buttons.
    useData("noscrollview");
    ASSERT_NE(openFourthScene(), nullptr);
    EXPECT_TRUE(m_fourth->getItemButtons().empty());
    stitchAll();
    laypaste();
    ASSERT_NE(m_fourth->getItemBox(), nullptr);
    tapAt(grip(tool("binder")));
    EXPECT_TRUE(m_fourth->getItemBox()->isVisible());
    // A tap where the bandages would be chooses nothing.
    tapAt(worldCenter(m_fourth->getItemBox()));
    step(0.5);
    EXPECT_EQ(m_fourth->getGauzeRoll(), nullptr);
    EXPECT_TRUE(m_fourth->getItemBox()->isVisible());
    m_fourth->skip();
    // The second call checks that ending the scene twice still sends a single notification.
    m_fourth->skip();
    step(0.6);
    EXPECT_EQ(m_groupEnds, 1);
}

// One way for the group to end, with the reward expected from it.
struct GroupEnd {
    const char* name;
    const char* storedProgress;
    bool earlierSceneSkipped;
    bool skipButton;  // the last scene ended by its skip button
    bool rewarded;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the struct's raw
// bytes.
void PrintTo(const GroupEnd& c, std::ostream* os) {
    *os << c.name;
}

// Inherits the observer and the play helpers; the TEST_F cases of the base are not run again for
// each parameter.
class Level1_4GroupEndTest : public Level1_4Test, public ::testing::WithParamInterface<GroupEnd> {};

TEST_P(Level1_4GroupEndTest, TheLastSceneDecidesTheTreatmentsReward) {
    const GroupEnd& c = GetParam();
    setStringEncoded(StoredKeys::kProgress, c.storedProgress, false);
    ASSERT_NE(openFourthScene(), nullptr);
    // Clearing the shared flag by hand imitates a skip in an earlier scene; playing this one to
    // its end must not set it again.
    if (c.earlierSceneSkipped) Level1::IsAllGameFinished = false;
    if (c.skipButton) {
        skipByButton();
    } else {
        playToTheEnd();
        confirmOwnFinish();
    }
    step(0.6);
    EXPECT_EQ(m_groupEnds, 1);
    // The flag depends on skips alone: with progress "0" or "2" it stays true although no reward
    // is given.
    EXPECT_EQ(Level1::IsAllGameFinished, !c.earlierSceneSkipped && !c.skipButton);
    EXPECT_EQ(coins(), c.rewarded ? 500 : kCoinsBefore);
    EXPECT_EQ(MapScene::s_whichLevelCompleted, c.rewarded ? 2 : 0);
}

// Only the first case is rewarded; each of the others differs from it in a single input, so a
// failure points at that condition.
INSTANTIATE_TEST_SUITE_P(StoredProgress, Level1_4GroupEndTest,
                         ::testing::Values(GroupEnd{"FirstCompletion", "1", false, false, true},
                                           GroupEnd{"AlreadyCompleted", "2", false, false, false},
                                           GroupEnd{"NotYetOpen", "0", false, false, false},
                                           GroupEnd{"LastSceneSkipped", "1", false, true, false},
                                           GroupEnd{"EarlierSceneSkipped", "1", true, false, false}),
                         [](const ::testing::TestParamInfo<GroupEnd>& info) {
                             // The returned text becomes part of the test's name, so it must be
                             // unique and free of spaces.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace level1_test
