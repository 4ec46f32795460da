// The dental shake scene played by touches and shakes: mirror, bottle, needle, lamp, then the
// hand-over; the shake test's threshold and arming, and the needle's taps.
#include <string>

#include "engine/skeleton/ArmatureAnimation.h"
#include "levels/Level4/Level4_2.h"
#include "levels/Level4/Level4_3.h"
#include "libs/QZArmature.h"
#include "tests/game/levels/Level4/Level4Fixture.h"

namespace level4_test {
namespace {

class Level4_2Test : public Level4Fixture {
protected:
    // The entry scene skipped at once: the shake scene stands on its head.
    Level4_2* open() {
        if (!openScene()) return nullptr;
        m_level->skip();
        stepFrames(2);
        m_scene = stacked<Level4_2>();
        return m_scene;
    }
    void useMirror() {
        useTool("mirror");
        step(1.5);
    }
    // Taps the bottle and waits for its flight.
    void bringBottle() {
        tapAt(grip(tool("bottle")));
        step(1.1);
    }
    Vec2 plunger() const {
        namespaceQZ::QZArmature* needle = m_scene->getNeedle();
        if (!needle || !needle->getBone("needletube_3")) return Vec2(-1000, -1000);
        return center(needle->getBone("needletube_3")->getDisplayWorldBox());
    }
    void inject() {
        useTool("needle");
        step(0.7);
        tapAt(plunger());
        step(1.2);
        tapAt(plunger());
        step(1.0);
    }

    Level4_2* m_scene = nullptr;
};

TEST_F(Level4_2Test, EveryToolByTouchesAndAShakeThenTheFinishStacksTheExtraction) {
    ASSERT_NE(open(), nullptr);
    const char* order[] = {"mirror", "bottle", "needle", "light"};
    ASSERT_EQ(m_scene->getToolCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(m_scene->getToolAt(i)->getName(), order[i]);
    EXPECT_EQ(tool("mirror")->getBoneRectCount(), 1);

    // The mirror grows the close-up of the mouth with its swelling.
    useTool("mirror");
    ASSERT_NE(m_scene->getMouth(), nullptr);
    EXPECT_LT(m_scene->getMouth()->getScale(), 1.f);
    step(1.5);
    EXPECT_FLOAT_EQ(m_scene->getMouth()->getScale(), 1.f);
    EXPECT_EQ(m_scene->getMouth()->getPosition(), Vec2(320, 500));
    ASSERT_NE(m_scene->getSwelling(), nullptr);
    EXPECT_TRUE(m_scene->getSwelling()->isVisible());
    EXPECT_EQ(m_scene->getDoneToolCount(), 1);
    EXPECT_EQ(bar()->getCurPageIndex(), 1);

    // A tap on the bottle: it flies up and asks for a shake.
    bringBottle();
    ASSERT_NE(m_scene->getBottle(), nullptr);
    EXPECT_FALSE(tool("bottle")->isVisible());
    EXPECT_TRUE(m_scene->isShakeArmed());
    EXPECT_EQ(m_scene->getBottle()->getChildrenCount(), 2u);
    shake(2);
    EXPECT_FALSE(m_scene->isShakeArmed());
    EXPECT_EQ(m_scene->getBottle()->getChildrenCount(), 0u);
    EXPECT_EQ(m_scene->getDoneToolCount(), 2);
    ASSERT_EQ(tool("needle")->getBoneRectCount(), 1);
    EXPECT_EQ(tool("needle")->getBoneRects().begin()->first, "bottle");
    EXPECT_TRUE(tool("needle")->isEnable());
    step(1.3);

    // The needle draws, moves to the mouth and injects on two taps of its plunger.
    useTool("needle");
    ASSERT_NE(m_scene->getNeedle(), nullptr);
    EXPECT_EQ(m_scene->getBottle(), nullptr);
    step(0.7);
    EXPECT_EQ(m_scene->getNeedleState(), 1);
    tapAt(plunger());
    EXPECT_EQ(m_scene->getNeedleState(), 2);
    step(1.2);
    EXPECT_EQ(m_scene->getNeedleState(), 3);
    EXPECT_EQ(m_level->getHead()->getAnimation()->getCurrentMovementID(), "hurt");
    EXPECT_TRUE(m_scene->getNeedle()->getAnimation()->isPause());
    tapAt(plunger());
    EXPECT_EQ(m_scene->getNeedleState(), 4);
    step(1.0);
    EXPECT_EQ(m_scene->getNeedle(), nullptr);
    EXPECT_EQ(m_level->getHead()->getAnimation()->getCurrentMovementID(), "idle");
    EXPECT_FALSE(m_scene->getSwelling()->isVisible());
    EXPECT_EQ(m_scene->getDoneToolCount(), 3);
    EXPECT_EQ(tool("light")->getBoneRectCount(), 1);
    EXPECT_EQ(bar()->getCurPageIndex(), 2);

    // The lamp lights the mouth and ends the scene.
    useTool("light");
    ASSERT_NE(m_scene->getLight(), nullptr);
    EXPECT_EQ(m_scene->getLight()->getPosition(), m_scene->getMouth()->getPosition());
    EXPECT_EQ(m_scene->getDoneToolCount(), 4);
    confirmFinish();
    ASSERT_NE(stacked<Level4_3>(), nullptr);
    EXPECT_FALSE(m_scene->isVisible());
    EXPECT_TRUE(logContains("------->>>>>>17"));
}

TEST_F(Level4_2Test, OnlySamplesWhileArmedCountAndOnlyAChangeAboveTheThresholdIsAShake) {
    ASSERT_NE(open(), nullptr);
    useMirror();
    // Before the bottle has arrived nothing listens.
    accelerate(0, 0, 0);
    accelerate(3, 3, 3);
    stepFrames(1);
    tapAt(grip(tool("bottle")));
    accelerate(3, 0, 0);
    accelerate(-3, 0, 0);
    step(0.5);
    EXPECT_FALSE(m_scene->isShakeArmed());
    step(0.6);
    ASSERT_TRUE(m_scene->isShakeArmed());

    // The first armed sample meets itself; a squared change of exactly 0.2 is no shake.
    accelerate(0, 0, 0);
    accelerate(0.328, 0.304, 0);
    accelerate(0, 0, 0);
    stepFrames(1);
    EXPECT_TRUE(m_scene->isShakeArmed());
    EXPECT_EQ(tool("needle")->getBoneRectCount(), 0);
    // Above it: the jiggle starts and the needle is ready at once.
    const Vec2 resting = m_scene->getBottle()->getPosition();
    accelerate(0.329, 0.304, 0);
    EXPECT_FALSE(m_scene->isShakeArmed());
    EXPECT_EQ(tool("needle")->getBoneRectCount(), 1);
    EXPECT_TRUE(tool("needle")->isEnable());
    step(0.2);
    EXPECT_NE(m_scene->getBottle()->getPosition(), resting);
    // Later samples change nothing.
    accelerate(5, 5, 5);
    EXPECT_EQ(m_scene->getDoneToolCount(), 2);
    step(1.2);
    EXPECT_EQ(m_scene->getBottle()->getPosition(), resting);
}

TEST_F(Level4_2Test, TapsBesideThePlungerPassAndTapsWhileItMovesChangeNothing) {
    ASSERT_NE(open(), nullptr);
    useMirror();
    bringBottle();
    shake(2);
    step(1.3);
    useTool("needle");
    // While "rotate" plays a tap on the plunger is taken but changes nothing.
    tapAt(plunger());
    EXPECT_EQ(m_scene->getNeedleState(), 0);
    step(0.7);
    ASSERT_EQ(m_scene->getNeedleState(), 1);
    // Beside it: nothing.
    tapAt(plunger() + Vec2(0, 200));
    EXPECT_EQ(m_scene->getNeedleState(), 1);
    tapAt(plunger());
    EXPECT_EQ(m_scene->getNeedleState(), 2);
    tapAt(plunger());
    EXPECT_EQ(m_scene->getNeedleState(), 2);
    step(1.2);
    ASSERT_EQ(m_scene->getNeedleState(), 3);
    tapAt(plunger());
    ASSERT_EQ(m_scene->getNeedleState(), 4);
    tapAt(plunger());
    EXPECT_EQ(m_scene->getNeedleState(), 4);
    step(1.0);
    EXPECT_EQ(m_scene->getNeedle(), nullptr);
    EXPECT_EQ(m_scene->getDoneToolCount(), 3);
}

TEST_F(Level4_2Test, SkippedItStillHandsOverAndClearsTheGroupFlag) {
    ASSERT_NE(open(), nullptr);
    Level4::IsAllGameFinished = true;
    useMirror();
    bringBottle();
    skipByButton();
    EXPECT_FALSE(Level4::IsAllGameFinished);
    EXPECT_FALSE(m_scene->isShakeArmed());
    EXPECT_FALSE(m_scene->isAccelerometerEnabled());
    EXPECT_NE(stacked<Level4_3>(), nullptr);
}

}  // namespace
}  // namespace level4_test
