// The dental entry scene played by touches: the clip and the zoom to the head, the tooth knife,
// the suction, the finish and the hand-over; the tooth-fading rules and a skip before the zoom.
#include <string>

#include "engine/skeleton/ArmatureAnimation.h"
#include "levels/Level4/Level4_2.h"
#include "tests/game/levels/Level4/Level4Fixture.h"

namespace level4_test {
namespace {

class Level4PlayTest : public Level4Fixture {
protected:
    engine::Armature* head() const { return m_level->getHead(); }
    std::string headMovement() const { return head()->getAnimation()->getCurrentMovementID(); }
    void openMouth() {
        useTool("clip");
        step(1.2);
    }
};

TEST_F(Level4PlayTest, EveryToolByTouchesThenTheFinishStacksTheShakeScene) {
    ASSERT_NE(openScene(), nullptr);
    const char* order[] = {"clip", "toothknife", "slouch"};
    ASSERT_EQ(m_level->getToolCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(m_level->getToolAt(i)->getName(), order[i]);
    ASSERT_NE(m_level->getBody(), nullptr);
    EXPECT_EQ(m_level->getBody()->getPosition(), Vec2(320, 300));
    EXPECT_EQ(m_level->getHead(), nullptr);
    EXPECT_EQ(tool("clip")->getBoneRectCount(), 1);

    // The clip opens the mouth; at the end of "open" the body zooms and gives way to the head.
    useTool("clip");
    EXPECT_FALSE(tool("clip")->isVisible());
    EXPECT_FALSE(tool("clip")->isEnable());
    EXPECT_EQ(m_level->getBody()->getAnimation()->getCurrentMovementID(), "open");
    EXPECT_EQ(plays("Sounds/Public/aaa.mp3"), 1);
    step(1.2);
    EXPECT_FALSE(m_level->getBody()->isVisible());
    EXPECT_FLOAT_EQ(m_level->getBody()->getScale(), 2.f);
    EXPECT_EQ(m_level->getBody()->getPosition(), Vec2(320, -300));
    ASSERT_NE(head(), nullptr);
    EXPECT_EQ(head()->getPosition(), Vec2(320, 400));
    EXPECT_EQ(m_level->getDoneToolCount(), 1);
    EXPECT_TRUE(tool("toothknife")->isEnable());
    ASSERT_EQ(tool("toothknife")->getBoneRectCount(), 1);
    EXPECT_EQ(tool("toothknife")->getBoneRects().begin()->first, "badteeth1");
    EXPECT_EQ(bar()->getCurPageIndex(), 1);
    // The head's file starts both good teeth transparent.
    EXPECT_EQ(display(head(), "goodteeth1")->getOpacity(), 0);
    EXPECT_EQ(display(head(), "goodteeth2")->getOpacity(), 0);

    // The knife fades the bad tooth out and the good one in; the saliva becomes the target.
    dragTool(tool("toothknife"), target("toothknife"), 70);
    EXPECT_EQ(display(head(), "badteeth1")->getOpacity(), 0);
    EXPECT_EQ(display(head(), "goodteeth1")->getOpacity(), 255);
    EXPECT_EQ(m_level->getDoneToolCount(), 2);
    EXPECT_FALSE(m_level->isKnifeWorking());
    ASSERT_EQ(tool("slouch")->getBoneRectCount(), 1);
    EXPECT_TRUE(tool("slouch")->isEnable());

    // The suction takes the saliva in 2 s; then the scene finishes.
    useTool("slouch");
    EXPECT_NE(find("Level4_slouch"), nullptr);
    EXPECT_EQ(plays("Sounds/Level2/blood squirt wet.mp3"), 1);
    step(2.2);
    EXPECT_FLOAT_EQ(head()->getBone("saliva")->getScale(), 0.f);
    EXPECT_FALSE(find("Level4_slouch")->isVisible());
    EXPECT_EQ(m_level->getDoneToolCount(), 3);
    // Done sounds: clip and knife; the suction ends the scene without one.
    EXPECT_EQ(plays("Sounds/Public/done.mp3"), 2);

    confirmFinish();
    Level4_2* next = stacked<Level4_2>();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(Level4::IsAllGameFinished);
    EXPECT_EQ(m_level->getParent(), runningScene());
    EXPECT_EQ(display(head(), "saliva")->getOpacity(), 0);
    EXPECT_TRUE(logContains("------->>>>>>16"));
    EXPECT_EQ(next->getToolAt(0)->getName(), "mirror");
}

struct ToothCase {
    const char* name;
    const char* dataFolder;  // nullptr: the pack's tools file
    const char* badTooth;
    const char* goodTooth;
    const char* otherGoodTooth;
};

class Level4ToothTest : public Level4PlayTest, public ::testing::WithParamInterface<ToothCase> {};

TEST_P(Level4ToothTest, ABadToothGoesAfterExactly64MovesAndRevealsItsGoodTooth) {
    const ToothCase& c = GetParam();
    if (c.dataFolder) useData(c.dataFolder);
    ASSERT_NE(openScene(), nullptr);
    openMouth();
    ASSERT_EQ(tool("toothknife")->getBoneRects().begin()->first, c.badTooth);
    const Vec2 spot = target("toothknife");
    // Into the tooth: the first move inside starts the work.
    dragTool(tool("toothknife"), spot, 0, false);
    const int before = display(head(), c.badTooth)->getOpacity();
    const int movesSoFar = (255 - before) / 4;
    EXPECT_TRUE(m_level->isKnifeWorking());
    EXPECT_EQ(headMovement(), "work");
    rub(spot, 63 - movesSoFar);
    EXPECT_EQ(display(head(), c.badTooth)->getOpacity(), 255 - 4 * 63);
    EXPECT_EQ(display(head(), c.goodTooth)->getOpacity(), 4 * 63);
    EXPECT_EQ(tool("toothknife")->getBoneRectCount(), 1);
    rub(spot, 1);
    EXPECT_EQ(display(head(), c.badTooth)->getOpacity(), 0);
    EXPECT_EQ(display(head(), c.goodTooth)->getOpacity(), 255);
    EXPECT_EQ(display(head(), c.otherGoodTooth)->getOpacity(), 0);
    EXPECT_EQ(tool("toothknife")->getBoneRectCount(), 0);
    EXPECT_EQ(headMovement(), "idle");
    EXPECT_FALSE(m_level->isKnifeWorking());
    touchUp(spot);
    stepFrames(1);
}

INSTANTIATE_TEST_SUITE_P(Teeth, Level4ToothTest,
                         ::testing::Values(ToothCase{"FirstTooth", nullptr, "badteeth1", "goodteeth1", "goodteeth2"},
                                           ToothCase{"AnyOtherTooth", "other_tooth", "badteeth2", "goodteeth2",
                                                     "goodteeth1"}),
                         [](const ::testing::TestParamInfo<ToothCase>& info) { return std::string(info.param.name); });

TEST_F(Level4PlayTest, LiftingOrLeavingStopsTheWorkAndTheToothKeepsItsFade) {
    ASSERT_NE(openScene(), nullptr);
    openMouth();
    const Vec2 spot = target("toothknife");
    dragTool(tool("toothknife"), spot, 20);
    const int partly = display(head(), "badteeth1")->getOpacity();
    EXPECT_GT(partly, 0);
    EXPECT_LT(partly, 255);
    EXPECT_FALSE(m_level->isKnifeWorking());
    EXPECT_EQ(headMovement(), "idle");

    // Again in (once the knife is back in the bar), then out of the tooth with the finger down.
    step(1.0);
    dragTool(tool("toothknife"), spot, 5, false);
    EXPECT_TRUE(m_level->isKnifeWorking());
    const int later = display(head(), "badteeth1")->getOpacity();
    EXPECT_LT(later, partly);
    for (int i = 1; i <= 10; ++i) {
        touchMove(spot + Vec2(0, 30.f * i));
        stepFrames(1);
    }
    EXPECT_FALSE(m_level->isKnifeWorking());
    EXPECT_EQ(headMovement(), "idle");
    EXPECT_EQ(display(head(), "badteeth1")->getOpacity(), later);
    touchUp(spot + Vec2(0, 300));
    stepFrames(1);
    EXPECT_EQ(tool("toothknife")->getBoneRectCount(), 1);
}

TEST_F(Level4PlayTest, SkippedBeforeTheZoomTheHeadStillWaitsForTheNextScene) {
    ASSERT_NE(openScene(), nullptr);
    skipByButton();
    EXPECT_FALSE(Level4::IsAllGameFinished);
    ASSERT_NE(stacked<Level4_2>(), nullptr);
    ASSERT_NE(head(), nullptr);
    EXPECT_EQ(head()->getPosition(), Vec2(320, 400));
    EXPECT_TRUE(head()->isVisible());
    EXPECT_FALSE(m_level->getBody()->isVisible());
    EXPECT_EQ(m_level->getBody()->getPosition(), Vec2(320, -300));
    EXPECT_FLOAT_EQ(m_level->getBody()->getScale(), 1.f);
    EXPECT_EQ(display(head(), "saliva")->getOpacity(), 0);
    // The entry layer's own tools are gone from the screen.
    EXPECT_EQ(m_level->getToolAt(0)->getParent(), nullptr);
}

TEST_F(Level4PlayTest, PopupsShowTwoToolSlots) {
    ASSERT_NE(openScene(), nullptr);
    playEntryScene();
    step(0.6);
    FinishLayer* popup = finishPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getEarnedCoins(),
              CustomLevelLayer::getToolReward("level4_1", 1) + CustomLevelLayer::getToolReward("level4_1", 2));
}

}  // namespace
}  // namespace level4_test
