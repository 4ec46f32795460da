/*
 * Plays the tree-climbing game by tapping left or right of the trunk, and checks the squirrel, the
 * tree, the score and what is stored at the end. A segment's tag is its row, 0 being the
 * squirrel's, and its name is the side of its branch; the tests accept a branch on either side, so
 * they read the side first and tap accordingly. A climb slides the tree down by one segment and
 * renumbers the rows, and from the second climb on the segment leaving the bottom goes into a pool
 * for reuse.
 */
#include "minigames/Ladder/Ladder.h"

#include <vector>

#include "tests/support/GamesCFixture.h"
#include "engine/render/Sprite.h"

namespace games_c_test {
namespace {

constexpr float kTreeWidth = 120.f;  // the trunk picture of the asset pack
constexpr float kStep = 239.f;       // its height less the one-point overlap
const engine::Vec2 kLeftTap(100.f, 500.f);
const engine::Vec2 kRightTap(540.f, 500.f);

class LadderTest : public GamesCFixture {
protected:
    Ladder* play() {
        Ladder* game = stageLayer(Ladder::create());
        if (game) startPlay();
        return game;
    }

    // A row has one segment, so the first match is the answer; null means the row isn't there,
    // such as row -1 before the first climb.
    static engine::Node* row(Ladder* game, int r) {
        for (engine::Node* segment : game->getSegments())
            if (segment->getTag() == r) return segment;
        return nullptr;
    }
    static bool branchLeft(engine::Node* segment) { return segment->getName() == Ladder::LEFT_SIDE; }
    // The fruit hangs on the branch, not on the segment, so it is found in two steps. A segment
    // without a branch gives null.
    static engine::Node* fruitOf(engine::Node* segment) {
        engine::Node* branch = segment->getChildByTag(Ladder::BRANCH_TAG);
        return branch ? branch->getChildByTag(Ladder::FRUIT_TAG) : nullptr;
    }

    // One climb towards the next branch, and the slide ends.
    void climb(Ladder* game) {
        engine::Node* next = row(game, 1);
        ASSERT_NE(next, nullptr);
        // Going to the side of the next branch means that a run of climbs is ended by the clock
        // and not by a fall.
        tap(branchLeft(next) ? kLeftTap : kRightTap);
        step(0.15);
    }
};

TEST_F(LadderTest, BuiltWithFourSegmentsAndTheSquirrelBesideTheFirstBranch) {
    Ladder* game = stageLayer(Ladder::create());
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isPaused());
    EXPECT_NE(tipsOf(game), nullptr);
    ASSERT_EQ(game->getSegments().size(), 4u);
    for (int r = 0; r < 4; ++r) {
        engine::Node* segment = game->getSegments().at(static_cast<std::size_t>(r));
        EXPECT_EQ(segment->getTag(), r);
        EXPECT_EQ(segment->getPosition(), engine::Vec2(320.f, kStep * r));
        auto* branch = dynamic_cast<engine::Sprite*>(segment->getChildByTag(Ladder::BRANCH_TAG));
        ASSERT_NE(branch, nullptr);
        const bool left = branchLeft(segment);
        EXPECT_TRUE(left || segment->getName() == Ladder::RIGHT_SIDE);
        EXPECT_EQ(branch->isFlippedX(), left);
        // The picture is mirrored for the left side, so its inner end is at 0.9 of its width
        // instead of 0.1. That end sits on the trunk's edge, x 0 or 120, at half height, 119.5.
        EXPECT_EQ(branch->getAnchorPoint(), left ? engine::Vec2(0.9f, 0.5f) : engine::Vec2(0.1f, 0.5f));
        EXPECT_EQ(branch->getPosition(), engine::Vec2(left ? 0.f : kTreeWidth, kStep / 2.f));
        engine::Node* fruit = fruitOf(segment);
        ASSERT_NE(fruit, nullptr);
        EXPECT_EQ(fruit->getPosition(), engine::Vec2(left ? 150.f : 70.f, 70.f));
        EXPECT_EQ(fruit->isVisible(), r != 0) << "the first row's fruit is never shown";
    }
    engine::Sprite* squirrel = game->getSquirrel();
    const bool left = branchLeft(row(game, 0));
    EXPECT_EQ(squirrel->getName(), row(game, 0)->getName());
    EXPECT_EQ(squirrel->isFlippedX(), !left);
    EXPECT_EQ(squirrel->getPosition(), engine::Vec2(left ? 140.f : 500.f, 150.f));

    // Behind the tips a tap climbs nothing.
    step(kTipsEntry);
    tap(kLeftTap);
    step(0.2);
    EXPECT_EQ(game->getSegments().size(), 4u);
}

TEST_F(LadderTest, AClimbToTheBranchEatsItsFruitAndSlidesTheTreeDownOneSegment) {
    Ladder* game = play();
    ASSERT_NE(game, nullptr);
    engine::Node* target = row(game, 1);
    const bool left = branchLeft(target);
    tap(left ? kLeftTap : kRightTap);
    EXPECT_TRUE(game->isBusy());
    EXPECT_EQ(game->getSegments().size(), 5u) << "row 4 came in on top";
    EXPECT_EQ(countEffect(Ladder::kJumpSound), 1);

    tap(left ? kRightTap : kLeftTap);  // during the slide: refused
    step(0.15);
    EXPECT_FALSE(game->isBusy());
    EXPECT_FALSE(game->isFinished());
    EXPECT_EQ(game->getScore(), 5);
    EXPECT_EQ(textOf("text_score"), "5");
    EXPECT_EQ(countEffect(Ladder::kBiteSound), 1);
    EXPECT_EQ(target->getTag(), 0);
    EXPECT_FALSE(fruitOf(target)->isVisible()) << "eaten";
    // The tree has come down by one step of 239, so row -1 is at -239 and row 3 at 717.
    for (int r = -1; r <= 3; ++r) {
        ASSERT_NE(row(game, r), nullptr) << r;
        EXPECT_FLOAT_EQ(row(game, r)->getPositionY(), kStep * r) << r;
    }
    EXPECT_EQ(game->getSquirrel()->getName(), target->getName());
    EXPECT_FLOAT_EQ(game->getSquirrel()->getPositionX(), left ? 140.f : 500.f);
    EXPECT_EQ(game->getSquirrel()->isFlippedX(), !left);
    EXPECT_NE(game->findByName(MiniGameLayer::kParticleName), nullptr);
}

TEST_F(LadderTest, SegmentsOffTheBottomAreReusedWithTheirBranchesOldestFirst) {
    Ladder* game = play();
    ASSERT_NE(game, nullptr);
    engine::Node* first = game->getSegments().front();
    engine::Node* firstBranch = first->getChildByTag(Ladder::BRANCH_TAG);
    climb(game);
    // One climb puts the first segment in row -1, where it stays; the second takes it off the
    // tree. Segment and branch then go to separate pools, so the branch has to be detached and the
    // segment's name, which tells the side, cleared.
    EXPECT_EQ(game->pooledSegments(), 0u);
    climb(game);
    EXPECT_EQ(game->pooledSegments(), 1u);
    EXPECT_EQ(game->pooledBranches(), 1u);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_TRUE(first->getName().empty());
    EXPECT_EQ(firstBranch->getParent(), nullptr);
    climb(game);
    EXPECT_EQ(row(game, 3), first) << "the new top row took the pooled segment";
    EXPECT_EQ(first->getChildByTag(Ladder::BRANCH_TAG), firstBranch);
    // Reuse has to show the fruit again, as this one was hidden from the start in row 0.
    EXPECT_TRUE(fruitOf(first)->isVisible());
    EXPECT_EQ(game->getSegments().size(), 5u);
    EXPECT_EQ(game->getScore(), 15);
}

TEST_F(LadderTest, ATapOnTheCentreLineClimbsLeft) {
    Ladder* game = play();
    ASSERT_NE(game, nullptr);
    const bool left = branchLeft(row(game, 1));
    tap(engine::Vec2(320.f, 500.f));
    step(0.15);
    EXPECT_EQ(game->getSquirrel()->getName(), Ladder::LEFT_SIDE);
    // Either outcome is right: with a left branch the squirrel lands and plays on, with a right
    // one it has climbed to the empty side and falls.
    EXPECT_EQ(game->isFinished(), !left);
}

TEST_F(LadderTest, ClimbingBesideNoBranchDropsTheSquirrelAndEndsTheGame) {
    Ladder* game = play();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 10; ++i) climb(game);
    ASSERT_EQ(game->getScore(), 50);
    tap(branchLeft(row(game, 1)) ? kRightTap : kLeftTap);
    step(0.1);
    EXPECT_TRUE(game->isFinished());
    EXPECT_FALSE(game->hasTouchListener());
    EXPECT_EQ(countEffect(Ladder::kLoseSound), 1);
    EXPECT_EQ(storedBest(), 50);
    // 10 gems for a full 50 points: 50 / 50 * 10 = 10. The failed climb adds no points.
    EXPECT_EQ(storedInt(StoredKeys::kGems), 10);
    // The fall is over by 0.35 s after the tap, and the popup is up by 0.75 s.
    step(0.25);
    EXPECT_FALSE(game->getSquirrel()->isVisible()) << "fell";
    EXPECT_EQ(finishPopup(), nullptr);
    step(0.4);
    EXPECT_NE(finishPopup(), nullptr);
    tap(kLeftTap);
    EXPECT_EQ(game->getScore(), 50);
}

TEST_F(LadderTest, PlayedByTapsUntilTheTimeIsOverThenBackToTheChooser) {
    Ladder* game = play();
    ASSERT_NE(game, nullptr);
    // The cap of 1000 climbs ends the loop even if the clock never runs out.
    for (int i = 0; i < 1000 && !game->isFinished(); ++i) climb(game);
    ASSERT_TRUE(game->isFinished());
    EXPECT_EQ(textOf("text_timer"), "00:00");
    const int score = game->getScore();
    EXPECT_GE(score, 500);
    // The division comes first, so a rest below 50 pays nothing: 520 points give 100 gems.
    EXPECT_EQ(storedInt(StoredKeys::kGems), score / 50 * 10);
    EXPECT_EQ(storedBest(), score);
    ASSERT_NE(finishPopup(), nullptr);
    EXPECT_EQ(game->getSegments().size(), 5u);
    step(2.1);
    tapWidget("btn_ok");
    step(1.5);
    EXPECT_NE(runningChooser(), nullptr);
    EXPECT_EQ(countCalls("unloadEffect", Ladder::kJumpSound), 1);
    EXPECT_EQ(countCalls("unloadEffect", Ladder::kLoseSound), 1);
}

TEST_F(LadderTest, AJumpLandingAfterTheTimeRanOutScoresNothingAndOpensOnePopup) {
    Ladder* game = play();
    ASSERT_NE(game, nullptr);
    while (game->getTimeLeft() > 1) {
        // New climbs stop once 2 s are left, so the last slide is over and the squirrel at rest
        // when 1 s remains. If the next branch is on the other side, the loop just lets time pass.
        if (!game->isBusy() && game->getTimeLeft() > 2) {
            // Stay on the squirrel's side: no jump across while waiting for the last second.
            engine::Node* next = row(game, 1);
            if (next->getName() == game->getSquirrel()->getName())
                tap(branchLeft(next) ? kLeftTap : kRightTap);
        }
        stepFrames(1);
    }
    ASSERT_FALSE(game->isBusy());
    ASSERT_FALSE(game->isFinished());
    // Jump across just before the last tick, onto a side with or without a branch.
    const bool squirrelLeft = game->getSquirrel()->getName() == Ladder::LEFT_SIDE;
    // 0.92 s into the last second leaves about 0.08 s, less than the jump takes, so the time runs
    // out while the squirrel is in the air.
    step(0.92);
    const int score = game->getScore();
    tap(squirrelLeft ? kRightTap : kLeftTap);
    step(1.0);
    ASSERT_TRUE(game->isFinished());
    // The score is the same whether or not a branch was there: landing after the end neither eats
    // a fruit nor causes a second ending.
    EXPECT_EQ(game->getScore(), score);
    int popups = 0;
    for (engine::Node* child : game->getChildren())
        popups += dynamic_cast<MiniFinishLayer*>(child) != nullptr;
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(countEffect(MiniGameLayer::kGameOverSound), 1);
}

TEST_F(LadderTest, RestartMakesTheSameGameAndUnloadsNothing) {
    Ladder* game = play();
    ASSERT_NE(game, nullptr);
    pressPause();
    tapWidget("btn_restart");
    step(1.5);
    Ladder* again = running<Ladder>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, game);
    EXPECT_EQ(countCalls("unloadEffect", Ladder::kJumpSound), 0);
}

TEST_F(LadderTest, ScreenshotOfAClimb) {
    Ladder* game = play();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 6; ++i) climb(game);
    // The trunk stands on the screen's bottom at x 320; the squirrel stands 180 beside it at y 150.
    const float squirrelX = game->getSquirrel()->getName() == "LEFT_SIDE" ? 140.f : 500.f;
    // x 300 lies inside the trunk, which is 120 wide around 320 and so covers 260 to 380.
    saveScreenshot("ladder_play.png", {{"the lowest trunk segment", nullptr, engine::Vec2(300.f, 20.f),
                                        engine::Color4B(0x8b, 0x5a, 0x2b, 255)},
                                       {"the squirrel", nullptr, engine::Vec2(squirrelX - 45.f, 158.f),
                                        engine::Color4B(0xc8, 0x78, 0x3c, 255)},
                                       {"the sky", nullptr, engine::Vec2(600.f, 400.f),
                                        engine::Color4B(0xae, 0xe0, 0xf5, 255)}});
}

TEST_F(LadderTest, WithABrokenSheetPlainBoxesStandInAndTheGameStillPlays) {
    shadowAssets("broken");
    Ladder* game = play();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(logContains("no sprite frame Tree.png"));
    ASSERT_EQ(game->getSegments().size(), 4u);
    // The step of 239 holds without the picture, so the layout doesn't follow the size of the
    // plain box.
    EXPECT_EQ(game->getSegments().at(1)->getPosition(), engine::Vec2(320.f, kStep));
    for (int i = 0; i < 5; ++i) climb(game);
    EXPECT_EQ(game->getScore(), 25);
}

}  // namespace
}  // namespace games_c_test
