// The blood-draw scene played by touches: tourniquet, vein, bottle, swab, needle, tube and rack,
// the finish, the hand-over to the analysis scene and the skip.
#include <string>

#include "engine/scene/Node.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "levels/Level5/Level5.h"
#include "levels/Level5/Level5_3.h"
#include "levels/Level5/Level5_4.h"
#include "libs/QZTouchableSprite.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"
#include "tests/game/levels/Level5/BloodScenesFixture.h"

namespace blood_test {
namespace {

// Plays the blood draw without a group entry: the scene is created with nullptr as its parent
// level. The helpers below are the steps of the scene in playing order, and each waits long enough
// for the next one to be accepted.
class Level5_3Test : public BloodScenesFixture {
protected:
    Level5_3* open() {
        m_draw = Level5_3::create(nullptr);
        m_layer = m_draw;
        stack(m_draw);
        return m_draw;
    }
    // The page shown by the tool bar, which is not the number of finished tools: opening the
    // bottle raises the done count to 2 while the page stays at 1.
    int page() const { return m_draw->getToolBar()->getCurPageIndex(); }

    // The tourniquet laid on the arm and tightened by a tap on it.
    void tieTourniquet() {
        useTool("tourniquet");
        tapAt(worldCenter(m_draw->getTourniquet()));
    }
    // The first wait passes the half second after the tightening in which rubbing does not count.
    // Each move adds 2 to the vein's opacity, so 128 moves fill it and 130 leave a little to
    // spare. The last wait lets the bar turn its page.
    void rubVein() {
        step(0.6);
        rubAt(worldCenter(m_draw->getVein()), 130);
        step(0.5);
    }
    void openBottle() {
        tapAt(grip(tool("alcoholBottle")));
        step(0.7);
    }
    // The wait covers the soaking, after which the tool is found under the name "swab_cotton".
    void soakSwab() {
        useTool("swab");
        step(1.8);
    }

    Level5_3* m_draw = nullptr;
};

TEST_F(Level5_3Test, BuildsTheArmWithItsFiveToolsInBarOrder) {
    ASSERT_NE(open(), nullptr);
    // Has to stop the test on a mismatch, because the loop below reads the tools by index 0 to 4.
    ASSERT_EQ(m_draw->getToolCount(), 5u);
    const char* names[] = {"tourniquet", "alcoholBottle", "swab", "bloodNeedle", "tube"};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(m_draw->getToolAt(i)->getName(), names[i]);
    EXPECT_FALSE(m_draw->getArmOverlay()->isVisible());
    EXPECT_FALSE(m_draw->getTourniquet()->isVisible());
    EXPECT_EQ(m_draw->getVein()->getOpacity(), 0);
    EXPECT_EQ(m_draw->getAlcohol()->getOpacity(), 0);
    EXPECT_FALSE(m_draw->getRack()->isVisible());
    // The rack waits 100 beyond the visible right edge.
    EXPECT_GT(m_draw->getRack()->getPositionX(), 640.f);
    EXPECT_EQ(tool("tourniquet")->getBoneRectCount(), 1);
    EXPECT_EQ(tool("bloodNeedle")->getBoneRectCount(), 1);
    EXPECT_EQ(tool("swab")->getBoneRectCount(), 1);
    screenshot("level5_3_start_screenshot.png");
}

TEST_F(Level5_3Test, PlaysByTouchesToItsFinishAndHandsOver) {
    // A finished scene must leave the flag true; the skip test starts from the same value and
    // expects false.
    Level5::IsAllGameFinished = true;
    ASSERT_NE(open(), nullptr);
    tieTourniquet();
    EXPECT_TRUE(m_draw->getTourniquet()->isVisible());
    ASSERT_NE(m_draw->getHand(), nullptr);
    rubVein();
    EXPECT_EQ(m_draw->getVein()->getOpacity(), 255);
    EXPECT_EQ(m_draw->getHand(), nullptr);
    EXPECT_FALSE(m_draw->isVeinRubbing());
    EXPECT_EQ(page(), 1);

    openBottle();
    ASSERT_NE(m_draw->getBottle(), nullptr);
    // The tourniquet and the vein together count as one finished tool, and the opened bottle is
    // the second.
    EXPECT_EQ(m_draw->getDoneToolCount(), 2);
    EXPECT_EQ(page(), 1) << "the bottle does not turn the bar";

    soakSwab();
    QZTool* swab = tool("swab_cotton");
    ASSERT_NE(swab, nullptr);
    EXPECT_TRUE(swab->isVisible());
    // Target rectangles are keyed by bone name, so this checks where the wet swab can be used, not
    // just that it has a target.
    EXPECT_EQ(swab->getBoneRects().count("blood"), 1u);
    rubWith("swab_cotton", 70);
    EXPECT_EQ(m_draw->getAlcohol()->getOpacity(), 255);
    EXPECT_FALSE(m_draw->getBottle()->isVisible());
    step(0.5);
    EXPECT_EQ(page(), 2);

    useTool("bloodNeedle");
    ASSERT_NE(m_draw->getNeedle(), nullptr);
    screenshot("level5_3_screenshot.png");
    // The tube gets its target from the needle that now sits in the arm, so this rectangle can be
    // expected only after the needle has been used.
    EXPECT_EQ(tool("tube")->getBoneRects().count("Blood_needle_1"), 1u);
    EXPECT_EQ(plays("Sounds/Level3/stab.mp3"), 1);
    EXPECT_EQ(plays("Sounds/Public/hurt.mp3"), 1);
    step(0.5);
    EXPECT_EQ(page(), 3);

    useTool("tube");
    // Needle 0.75 s, rack in 0.8 s, "put_in" 1 s, rack out 0.8 s.
    step(3.3);
    EXPECT_TRUE(m_draw->getRack()->isVisible());
    EXPECT_EQ(m_draw->getNeedle(), nullptr);
    EXPECT_EQ(finishPopup(), nullptr) << "the finish waits 0.5 s after the rack has left";
    EXPECT_EQ(m_draw->getDoneToolCount(), 5);
    confirmFinish();
    EXPECT_TRUE(m_draw->isGameFinish());
    EXPECT_TRUE(Level5::IsAllGameFinished);
    EXPECT_NE(stackedLayer<Level5_4>(), nullptr);
    EXPECT_TRUE(m_draw->getArmOverlay()->isVisible());
    EXPECT_EQ(m_draw->getRack(), nullptr);
}

TEST_F(Level5_3Test, TheTourniquetTightensOnlyOnATapInsideIt) {
    ASSERT_NE(open(), nullptr);
    useTool("tourniquet");
    namespaceQZ::QZTouchableSprite* tape = m_draw->getTourniquet();
    const Vec2 first = tape->getPosition();
    const Rect box = tape->getBoundingBox();
    // A point 40 to the right of the box at half its height: a near miss must neither move the
    // tourniquet nor bring up the hand.
    tapAt(Vec2(box.getMaxX() + 40, box.getMidY()));
    EXPECT_EQ(tape->getPosition(), first);
    EXPECT_EQ(m_draw->getHand(), nullptr);
    tapAt(worldCenter(tape));
    ASSERT_NE(m_draw->getHand(), nullptr);
    // Tightening changes the anchor as well as the position, so the position read next is valid
    // only for this anchor.
    EXPECT_EQ(tape->getAnchorPoint(), Vec2(0.76f, 0.25f));
    const Vec2 tight = tape->getPosition();
    stepFrames(2);
    // A second tap on the tightened tourniquet must not shift it again, which would happen if the
    // tap were still handled.
    tapAt(worldCenter(tape));
    EXPECT_EQ(tape->getPosition(), tight) << "only once";
}

TEST_F(Level5_3Test, TheVeinCountsOnlyHalfASecondAfterTheTightening) {
    ASSERT_NE(open(), nullptr);
    tieTourniquet();
    // Ten moves straight after the tightening would give an opacity of 20 if they counted; it has
    // to stay 0.
    rubAt(worldCenter(m_draw->getVein()), 10);
    EXPECT_EQ(m_draw->getVein()->getOpacity(), 0);
    step(0.6);
    EXPECT_TRUE(m_draw->getHand()->isVisible());
    // 100 moves at 2 each give 200, which is not enough to finish the tool. The next 28 would give
    // 256, which is capped at 255, and reaching the full value is what counts the tool as done.
    rubAt(worldCenter(m_draw->getVein()), 100);
    EXPECT_EQ(m_draw->getVein()->getOpacity(), 200);
    EXPECT_EQ(m_draw->getDoneToolCount(), 0);
    rubAt(worldCenter(m_draw->getVein()), 28);
    EXPECT_EQ(m_draw->getVein()->getOpacity(), 255);
    EXPECT_EQ(m_draw->getDoneToolCount(), 1);
}

TEST_F(Level5_3Test, SkippingShowsTheFinishedArmAndHandsOver) {
    Level5::IsAllGameFinished = true;
    ASSERT_NE(open(), nullptr);
    // Only the tourniquet is tied before the skip, so the full vein and alcohol below can come
    // only from the skip filling in the finished picture.
    tieTourniquet();
    skipByButton();
    EXPECT_FALSE(m_draw->isGameFinish());
    EXPECT_FALSE(Level5::IsAllGameFinished);
    EXPECT_TRUE(m_draw->getArmOverlay()->isVisible());
    EXPECT_FALSE(m_draw->getTourniquet()->isVisible());
    EXPECT_EQ(m_draw->getVein()->getOpacity(), 255);
    EXPECT_EQ(m_draw->getAlcohol()->getOpacity(), 255);
    EXPECT_NE(stackedLayer<Level5_4>(), nullptr);
    // The tightening tap no longer works once the scene is left.
    EXPECT_EQ(m_draw->getTourniquet()->getTouchListener(), nullptr);
}

}  // namespace
}  // namespace blood_test
