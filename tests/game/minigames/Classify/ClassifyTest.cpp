/*
 * Plays the sorting game through touches and checks its rules: a diagonal swipe sends the lowest
 * item of a column to one of four corner boxes, and the right diagonal scores. Swipe helpers look
 * up the box with the lowest item's name first, so the tests work whichever kinds the game deals.
 * Time passes only when a test steps it, which lets the same swipe be examined at once, in the
 * middle of the slide and after it. Further tests cover the opening of the closed boxes, pausing,
 * the payout at the end and the release of resources on leaving.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "minigames/Classify/Classify.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/support/GamesFixture.h"

using engine::Vec2;

namespace {

class ClassifyTest : public games_test::GamesFixture {
protected:
    static constexpr int kIndex = 2;
    const Vec2 kSwipeStart{320.f, 520.f};

    Classify* stageClassify() { return stage<Classify>(kIndex); }

    static int boxOf(Classify* game, const std::string& name) {
        // An item and its box are matched by name alone. The result is the box's index, or -1 for
        // a name that no box has.
        const auto& boxes = game->getBoxes();
        for (std::size_t k = 0; k < boxes.size(); ++k)
            if (boxes.at(k)->getName() == name) return static_cast<int>(k);
        return -1;
    }
    // Finger travel towards box k: 0 lies left and down, 1 right and down, 2 left and up, 3 right
    // and up.
    static Vec2 towards(int box) { return Vec2(box % 2 == 0 ? -40.f : 40.f, box < 2 ? -40.f : 40.f); }
    // One move of 40 points each way, well past the 10 points across that a touch needs before it
    // is judged.
    void swipe(const Vec2& finger) {
        touchDown(kSwipeStart);
        touchMove(kSwipeStart + finger);
        touchUp(kSwipeStart + finger);
    }
    int lowestBox(Classify* game) { return boxOf(game, game->getColumn().front()->getName()); }
    void swipeRight(Classify* game) { swipe(towards(lowestBox(game))); }
    // The opposite diagonal belongs to the box in the opposite corner, 0 against 3 and 1 against
    // 2, so it can never be the item's own.
    void swipeWrong(Classify* game) { swipe(-towards(lowestBox(game))); }

    static int visibleBoxes(Classify* game) {
        int n = 0;
        for (engine::Sprite* box : game->getBoxes()) n += box->isVisible();
        return n;
    }
    // Every item in the column belongs to an open box and the rows are 200 apart from 297 up.
    void expectColumnSettled(Classify* game) {
        // An ASSERT in here ends only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_EQ(game->getColumn().size(), 4u);
        for (std::size_t r = 0; r < 4; ++r) {
            engine::Armature* item = game->getColumn().at(r);
            // Slides that overlap add their steps up: allow for rounding.
            EXPECT_NEAR(item->getPosition().x, 320.f, 0.01f) << r;
            EXPECT_NEAR(item->getPosition().y, 297.f + 200.f * static_cast<float>(r), 0.01f) << r;
            const int box = boxOf(game, item->getName());
            // Must stop at -1, because the next check uses the number as an index.
            ASSERT_GE(box, 0) << item->getName();
            EXPECT_TRUE(game->getBoxes().at(static_cast<std::size_t>(box))->isVisible())
                << item->getName() << " shows before its box opened";
        }
    }
};

TEST_F(ClassifyTest, BuildsTwoOpenBoxesTwoClosedOnesAndAColumnOfFourWaitingBehindTheTips) {
    Classify* game = stageClassify();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(MiniGameLayer::getCurrentGameIndex(), kIndex);
    EXPECT_TRUE(game->isPaused());
    EXPECT_EQ(textOf("text_timer"), "00:45");

    // Compared as a set, so the test does not depend on which kind belongs to which box.
    std::set<std::string> kinds(Classify::UNIFORM_NAMES.begin(), Classify::UNIFORM_NAMES.end());
    EXPECT_EQ(kinds, (std::set<std::string>{"Feeder", "Plane", "Teat", "ToyBell"}));

    struct Box {
        Vec2 anchor;
        Vec2 position;
        bool visible;
    };
    // The anchors make left boxes grow left from x 230 and right boxes grow right from x 410. That
    // leaves a gap of 180 with the column at x 320 in its middle.
    const Box expected[4] = {{Vec2(1.f, 0.f), Vec2(230.f, 150.f), true},
                             {Vec2(0.f, 0.f), Vec2(410.f, 150.f), true},
                             {Vec2(1.f, 0.f), Vec2(230.f, 350.f), false},
                             {Vec2(0.f, 0.f), Vec2(410.f, 350.f), false}};
    ASSERT_EQ(game->getBoxes().size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        engine::Sprite* box = game->getBoxes().at(k);
        EXPECT_EQ(box->getName(), Classify::UNIFORM_NAMES[k]);
        EXPECT_EQ(box->getAnchorPoint(), expected[k].anchor) << k;
        EXPECT_EQ(box->getPosition(), expected[k].position) << k;
        EXPECT_EQ(box->isVisible(), expected[k].visible) << k;
        EXPECT_GT(box->getContentSize().width, 0.f) << "the box picture comes from the sheet";
    }
    expectColumnSettled(game);
    for (engine::Armature* item : game->getColumn()) {
        EXPECT_EQ(item->getLocalZOrder(), 50);
        EXPECT_EQ(item->getAnimation()->getCurrentMovementID(), item->getName() + "_shake");
        EXPECT_FALSE(item->getAnimation()->isPlaying()) << "stopped on its first frame";
    }
    EXPECT_EQ(game->getKindsInPlay(), 2);
    // Bit k stands for kind k, and masking out 3 leaves the kinds of the closed boxes. Kinds 0 and
    // 1 need not both have been dealt, so a value of 1, 2 or 3 passes while 4 would fail.
    EXPECT_EQ(game->getKindsSeen() & ~3, 0);
    engine::Sprite* mark = nullptr;
    // The mark has no accessor, so it is looked up among the boxes' siblings by its drawing order
    // of 100.
    for (engine::Node* child : game->getBoxes().at(0)->getParent()->getChildren())
        if (child->getLocalZOrder() == 100) mark = dynamic_cast<engine::Sprite*>(child);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getPosition(), Vec2(320.f, 186.5f));
    EXPECT_EQ(countCalls("preloadEffect", Classify::kCorrectSound), 1);
    EXPECT_EQ(countCalls("preloadEffect", Classify::kWrongSound), 1);

    // Swipes are refused behind the tip pop-up and during its countdown.
    step(kTipsEntry);
    tap(Vec2(320.f, 300.f));
    swipeRight(game);
    step(kCountdown - 1.0);
    swipeRight(game);
    EXPECT_EQ(game->getSortedCount(), 0);
    // Together with the step above this goes 0.05 s past the countdown, when play must have begun.
    step(1.05);
    EXPECT_FALSE(game->isPaused());
}

TEST_F(ClassifyTest, ARightSwipeScoresFlingsTheItemIntoItsBoxAndSlidesTheColumn) {
    Classify* game = stageClassify();
    ASSERT_NE(game, nullptr);
    startPlay();
    clearAudio();

    // The strong reference keeps the item valid once it leaves the stage, and lets the test
    // recognise it when it comes back from the pool.
    engine::RefPtr<engine::Armature> item = game->getColumn().front();
    engine::Armature* second = game->getColumn().at(1);
    const int box = lowestBox(game);
    const engine::Rect boxRect = game->getBoxes().at(static_cast<std::size_t>(box))->getBoundingBox();
    // Everything up to the next step is checked with no time passed: score, sound and the new
    // column order take effect at once, and only the movement takes time.
    swipeRight(game);
    EXPECT_EQ(game->getScore(), 5);
    EXPECT_EQ(textOf("text_score"), "5");
    EXPECT_EQ(countCalls("playEffect", Classify::kCorrectSound), 1);
    EXPECT_EQ(game->getSortedCount(), 1);
    ASSERT_EQ(game->getColumn().size(), 4u);
    EXPECT_EQ(game->getColumn().front(), second);
    // One row above the top one: the rows are 297, 497, 697 and 897, so the next is 297 + 4 x 200
    // = 1097. From there it slides down to 897.
    EXPECT_EQ(game->getColumn().back()->getPosition(), Vec2(320.f, 1097.f)) << "the new item enters above";
    EXPECT_NE(find(MiniGameLayer::kParticleName), nullptr) << "a star flies to the score";

    step(0.25);
    EXPECT_EQ(item->getParent(), nullptr) << "the sorted item is off the stage";
    // A pooled item has lost its name and has its scale back at 1, ready to become another kind.
    // Its position still shows where it landed.
    EXPECT_EQ(item->getName(), "");
    EXPECT_FLOAT_EQ(item->getScale(), 1.f);
    EXPECT_EQ(item->getPosition(), Vec2(boxRect.getMidX(), boxRect.getMidY())) << "it landed in its box";
    EXPECT_EQ(game->pooledItems(), 1u);
    expectColumnSettled(game);

    // The next new item reuses the pooled one.
    swipeRight(game);
    step(0.25);
    // The same object is now the newest item, at the top of the column, with a name again.
    EXPECT_EQ(game->getColumn().back(), item.get());
    EXPECT_NE(item->getName(), "");
    EXPECT_EQ(game->getScore(), 10);
    expectColumnSettled(game);
}

TEST_F(ClassifyTest, AWrongSwipeShakesTheItemAndChangesNothingElse) {
    Classify* game = stageClassify();
    ASSERT_NE(game, nullptr);
    startPlay();
    clearAudio();
    engine::Armature* item = game->getColumn().front();
    swipeWrong(game);
    EXPECT_EQ(game->getScore(), 0);
    // The same item stays lowest, so the player can try it again.
    EXPECT_EQ(game->getColumn().front(), item);
    EXPECT_TRUE(item->getAnimation()->isPlaying());
    EXPECT_EQ(item->getAnimation()->getCurrentMovementID(), item->getName() + "_shake");
    EXPECT_EQ(countCalls("playEffect", Classify::kWrongSound), 1);
    EXPECT_EQ(countCalls("playEffect", Classify::kCorrectSound), 0);
    step(0.5);
    expectColumnSettled(game);
    // Half a second of play does not yet change the shown time, so a time penalty for the mistake
    // would be visible here.
    EXPECT_EQ(textOf("text_timer"), "00:45");
}

TEST_F(ClassifyTest, OnlyTheDiagonalTowardsTheItemsOwnBoxIsRight) {
    Classify* game = stageClassify();
    ASSERT_NE(game, nullptr);
    // Closed boxes are never right, so all four are opened to test the directions alone.
    for (engine::Sprite* box : game->getBoxes()) box->setVisible(true);
    // delta is the start point minus the current point: (+, +) is a move left and down.
    struct Case {
        Vec2 delta;
        int rightFor;  // the box this delta is right for, -1 for none
    };
    const Case cases[] = {{Vec2(30.f, 30.f), 0},   {Vec2(-30.f, 30.f), 1}, {Vec2(30.f, -30.f), 2},
                          {Vec2(-30.f, -30.f), 3}, {Vec2(30.f, 0.f), -1},  {Vec2(-30.f, 0.f), -1},
                          {Vec2(0.f, 30.f), -1},   {Vec2(0.f, -30.f), -1}};
    for (int box = 0; box < 4; ++box) {
        for (const Case& c : cases) {
            // The lowest item is given each kind in turn, again before every call, so each of the
            // 32 combinations starts from a known name.
            game->getColumn().front()->setName(game->getBoxes().at(static_cast<std::size_t>(box))->getName());
            EXPECT_EQ(game->isRightDirection(c.delta), c.rightFor == box)
                << "box " << box << " delta " << c.delta.x << "," << c.delta.y;
        }
    }
}

TEST_F(ClassifyTest, AnItemWhoseBoxIsClosedIsNeverJudgedRight) {
    Classify* game = stageClassify();
    ASSERT_NE(game, nullptr);
    clearAudio();
    // Box 2 is still closed. The delta (30, -30) is the one that would be right for it if it were
    // open, so only the closed state can make the answer false.
    game->getColumn().front()->setName(game->getBoxes().at(2)->getName());
    EXPECT_FALSE(game->isRightDirection(Vec2(30.f, -30.f)));
    EXPECT_EQ(countCalls("playEffect", Classify::kWrongSound), 0) << "no feedback at all";
    EXPECT_EQ(game->getScore(), 0);
}

TEST_F(ClassifyTest, ATouchIsJudgedOnceAndOnlyAfterMoreThanTenPointsAcross) {
    Classify* game = stageClassify();
    ASSERT_NE(game, nullptr);
    startPlay();
    clearAudio();
    const Vec2 right = towards(lowestBox(game));

    // Long vertical travel, 10 points across: never judged.
    touchDown(kSwipeStart);
    // Exactly 10 across with 200 up or down: the limit is not passed by 10 itself, and vertical
    // travel does not count towards it.
    touchMove(kSwipeStart + Vec2(right.x > 0 ? 10.f : -10.f, right.y * 5.f));
    touchUp(kSwipeStart + Vec2(right.x > 0 ? 10.f : -10.f, right.y * 5.f));
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_TRUE(audioFiles("playEffect").empty());

    // Wrong first: the rest of that touch is ignored, even a right move.
    touchDown(kSwipeStart);
    touchMove(kSwipeStart - right);
    // Measured from the start point this is a right swipe of 80 points each way, yet the touch has
    // used up its one judgement.
    touchMove(kSwipeStart + right * 2.f);
    touchUp(kSwipeStart + right * 2.f);
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(countCalls("playEffect", Classify::kWrongSound), 1);

    // Lifted: the next touch is judged again; 11 points across is enough.
    touchDown(kSwipeStart);
    touchMove(kSwipeStart + Vec2(right.x > 0 ? 11.f : -11.f, right.y));
    // Ended by a cancel instead of a release. The swipe after it scores again, so a cancel must
    // also clear the state of the touch.
    touchCancel(kSwipeStart + Vec2(right.x > 0 ? 11.f : -11.f, right.y));
    EXPECT_EQ(game->getScore(), 5);
    swipeRight(game);
    EXPECT_EQ(game->getScore(), 10) << "a cancelled touch is no longer judged";
}

TEST_F(ClassifyTest, TheNextItemCanBeSwipedWhileTheColumnStillSlides) {
    Classify* game = stageClassify();
    ASSERT_NE(game, nullptr);
    startPlay();
    for (int i = 0; i < 3; ++i) {
        swipeRight(game);
        // Much shorter than the slide, so the next swipe comes while the items are still moving.
        // The column order is already updated, which is why the helper finds the right box.
        step(0.05);
    }
    EXPECT_EQ(game->getScore(), 15);
    // Overlapping slides must still end on the exact rows, with no item left short or carried too
    // far.
    step(0.3);
    expectColumnSettled(game);
}

TEST_F(ClassifyTest, BoxesOpenInTurnAndNoKindShowsBeforeItsBox) {
    Classify* game = stageClassify();
    ASSERT_NE(game, nullptr);
    startPlay();
    int box2At = 0, box3At = 0;
    // Forty swipes at 0.25 s take 10 s, well inside the 45 s of a game, so the clock cannot end
    // the loop early.
    for (int i = 1; i <= 40; ++i) {
        swipeRight(game);
        step(0.25);
        ASSERT_EQ(game->getSortedCount(), i);
        const bool open2 = game->getBoxes().at(2)->isVisible();
        const bool open3 = game->getBoxes().at(3)->isVisible();
        // Keeps the first swipe after which the box was seen open; 0 means not yet, which works
        // because the count starts at 1.
        if (open2 && !box2At) box2At = i;
        if (open3 && !box3At) box3At = i;
        EXPECT_EQ(game->getKindsInPlay(), visibleBoxes(game));
        EXPECT_TRUE(open2 || !open3) << "box 3 opened before box 2";
        // Box 3 may open only after an item of kind 2 has been dealt, which is bit 2 in the mask.
        EXPECT_TRUE(game->getKindsSeen() & (1 << 2) || !open3) << "box 3 opened before kind 2 showed";
        expectColumnSettled(game);
    }
    EXPECT_EQ(game->getScore(), 200);
    ASSERT_GT(box2At, 0);
    ASSERT_GT(box3At, 0);
    // Lower limits only: the swipe at which a box opens may be later, but not earlier than the 6th
    // for box 2 and the 13th for box 3.
    EXPECT_GE(box2At, 6);
    EXPECT_GE(box3At, 13);
    EXPECT_GT(box3At, box2At);
    // 15 is 1 + 2 + 4 + 8, so all four kinds have been dealt.
    EXPECT_EQ(game->getKindsSeen(), 15);
}

TEST_F(ClassifyTest, PausedSwipesAreNotTaken) {
    Classify* game = stageClassify();
    ASSERT_NE(game, nullptr);
    startPlay();
    pressPause();
    ASSERT_NE(childOf<MiniPauseLayer>(game), nullptr);
    // The swipe is aimed right, so it would score if the pause let it through.
    swipeRight(game);
    EXPECT_EQ(game->getScore(), 0);
    const std::string shown = textOf("text_timer");
    step(2.0);
    EXPECT_EQ(textOf("text_timer"), shown) << "the clock stands";
}

TEST_F(ClassifyTest, PlayedByTouchesToTheEndItPaysGemsAndKeepsTheBestScore) {
    // A starting amount other than zero shows that the payout is added to the stored gems and does
    // not replace them.
    setIntEncoded(StoredKeys::kGems, 3);
    Classify* game = stageClassify();
    ASSERT_NE(game, nullptr);
    startPlay();
    // Right swipes, one every 0.6 s, for the whole game; every fifth one is wrong.
    int swipes = 0;
    // The limit of 200 swipes ends the loop if the game never finishes. A game of 45 s at 0.6 s a
    // swipe needs about 75.
    while (!game->isFinished() && swipes < 200) {
        if (++swipes % 5 == 0)
            swipeWrong(game);
        else
            swipeRight(game);
        step(0.6);
    }
    ASSERT_TRUE(game->isFinished());
    const int score = game->getScore();
    // About 60 of some 75 swipes are right, worth about 300 points. The loose limit leaves room
    // for differences in timing.
    EXPECT_GT(score, 200);
    EXPECT_EQ(score % 5, 0);
    EXPECT_EQ(textOf("text_timer"), "00:00");
    EXPECT_FALSE(game->hasTouchListener());
    EXPECT_NE(childOf<MiniFinishLayer>(game), nullptr) << "the game-over pop-up opens at once";
    // Two gems for each full 25 points, with the rest dropped by the integer division: 110 points
    // give 4 x 2 = 8 gems, and 3 + 8 = 11 are stored.
    EXPECT_EQ(storedInt(StoredKeys::kGems), 3 + (score / 25) * 2);
    EXPECT_EQ(storedInt(StoredKeys::bestScoreKey(kIndex)), score);

    swipeRight(game);
    EXPECT_EQ(game->getScore(), score) << "no swipe after the end";

    step(2.1);
    saveScreenshot("sorting_game_over.png");
    tapWidget("btn_ok");
    step(1.2);
    EXPECT_NE(runningChooser(), nullptr);
    // The chooser is told only of the gems won in this game, without the 3 owned before.
    EXPECT_EQ(runningChooser()->getNewGems(), (score / 25) * 2);
}

TEST_F(ClassifyTest, ScreenshotOfAGameUnderWay) {
    Classify* game = stageClassify();
    ASSERT_NE(game, nullptr);
    startPlay();
    for (int i = 0; i < 8; ++i) {
        swipeRight(game);
        step(0.3);
    }
    swipeRight(game);
    // Short enough to catch the last swipe with its item in flight and the column still sliding.
    step(0.1);
    saveScreenshot("sorting_game.png");
    engine::RefPtr<engine::Canvas> canvas = engine::Canvas::create();
    canvas->drawScene(runningScene());
    // An open box and the lowest item show their pictures (not the background's cream).
    const engine::Color4B boxPixel = canvas->getPixelAtPoint(Vec2(130.f, 240.f));
    // Fails only if all three channels match the background, which would mean that no picture was
    // drawn there.
    EXPECT_FALSE(boxPixel.r == 0xf6 && boxPixel.g == 0xe7 && boxPixel.b == 0xc8);
}

TEST_F(ClassifyTest, LeavingUnloadsItsAnimationAndSoundsButARestartKeepsThem) {
    Classify* game = stageClassify();
    ASSERT_NE(game, nullptr);
    startPlay();
    pressPause();
    tapWidget("btn_restart");
    step(1.2);
    Classify* again = running<Classify>();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, game);
    // A restart builds a new game that needs the same file and sounds, so none of them may be
    // unloaded when the old one goes.
    EXPECT_TRUE(engine::ArmatureDataManager::getInstance()->isFileLoaded(Classify::kArmatureFile));
    EXPECT_EQ(countCalls("unloadEffect", Classify::kCorrectSound), 0);

    startPlay();
    pressPause();
    tapWidget("btn_exit");
    step(1.2);
    EXPECT_NE(runningChooser(), nullptr);
    EXPECT_FALSE(engine::ArmatureDataManager::getInstance()->isFileLoaded(Classify::kArmatureFile));
    // The count covers both games of this test, so the sounds were unloaded once, on the exit, and
    // not on the restart.
    EXPECT_EQ(countCalls("unloadEffect", Classify::kCorrectSound), 1);
    EXPECT_EQ(countCalls("unloadEffect", Classify::kWrongSound), 1);
    EXPECT_EQ(storedInt(StoredKeys::bestScoreKey(kIndex)), 0) << "leaving pays nothing";
}

TEST_F(ClassifyTest, ABrokenAnimationFileLeavesTheGameUnmade) {
    shadowWith("broken");
    // A failed load must give no scene at all, not a game without items, and the log has to name
    // the file.
    EXPECT_EQ(MiniGameLayer::createScene(kIndex), nullptr);
    EXPECT_TRUE(logContains("Classify: MiniGames/Classify/Classify.ExportJson could not be loaded"));
}

}  // namespace
