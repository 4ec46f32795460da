/*
 * Plays the frog game through taps and stepped game time, and checks what the player would see,
 * hear and have stored. The helpers find leaves by two marks the game puts on them: the tag is the
 * row, counted upwards from the frog's row 0, and the name is empty unless the leaf carries a
 * bell. A test stages the game, starts play, taps a leaf of row 1 and steps the clock past the
 * jump. Because a jump renumbers the rows, leaves are looked up anew before the next tap.
 */
#include "minigames/FrogJump/FrogJump.h"

#include <set>
#include <vector>

#include "tests/support/GamesAFixture.h"
#include "app/StoredKeys.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

namespace games_a_test {
namespace {

constexpr int kIndex = 1;
constexpr float kLeafWidth = 200.f;  // the leaf picture of the asset pack
constexpr float kLeafHeight = 180.f;

class FrogJumpTest : public GamesAFixture {
protected:
    // The game comes back already playing; staging it without startPlay leaves it paused behind
    // the tips. A null result is passed on, so callers check it with ASSERT_NE before use.
    FrogJump* playFrog() {
        FrogJump* game = stage<FrogJump>(kIndex);
        if (game) startPlay();
        return game;
    }

    // Row 1 is the one to jump to and row -1 the one just left. The list can hold two leaves for a
    // bell row and none when the row isn't there, so front() needs a row that is known to exist.
    static std::vector<engine::Node*> row(FrogJump* game, int r) {
        std::vector<engine::Node*> leaves;
        for (engine::Node* leaf : game->getLeaves())
            if (leaf->getTag() == r) leaves.push_back(leaf);
        return leaves;
    }
    static engine::Node* bellLeafOf(const std::vector<engine::Node*>& leaves) {
        for (engine::Node* leaf : leaves)
            if (!leaf->getName().empty()) return leaf;
        return nullptr;
    }
    static engine::Node* plainLeafOf(const std::vector<engine::Node*>& leaves) {
        for (engine::Node* leaf : leaves)
            if (leaf->getName().empty()) return leaf;
        return nullptr;
    }

    // Taps the leaf and lets the jump end.
    void jumpTo(engine::Node* leaf) {
        tap(worldCenter(leaf));
        // Further taps are refused while the frog is in the air; 0.15 s of game time is enough to
        // land it and renumber the rows.
        step(0.15);
    }
    // One jump onto the plain leaf of the next row.
    void jump(FrogJump* game) {
        // In a bell row this passes the bell by, so no seconds are added. A failed ASSERT ends
        // just this helper, not the test that called it.
        engine::Node* leaf = plainLeafOf(row(game, 1));
        ASSERT_NE(leaf, nullptr);
        jumpTo(leaf);
    }

    // A leaf shows a bell exactly when it is named after one.
    static void expectBellsMatchNames(FrogJump* game) {
        // Leaves are reused, so a name or a bell sprite left over from an earlier row would show
        // up here as a mismatch.
        for (engine::Node* leaf : game->getLeaves())
            EXPECT_EQ(leaf->getChildrenCount() > 0, !leaf->getName().empty())
                << "row " << leaf->getTag() << " name " << leaf->getName();
    }
};

TEST_F(FrogJumpTest, BuiltWithFourRowsAndTheFrogOnTheMiddleLeafBehindTheTips) {
    FrogJump* game = stage<FrogJump>(kIndex);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isPaused());
    EXPECT_NE(tipsOf(game), nullptr);
    EXPECT_EQ(game->getTimeLeft(), 45);
    ASSERT_EQ(game->getLeaves().size(), 4u);
    // The three column centres: 100, 540 and 320 for leaves 200 wide on a screen 640 wide.
    const std::set<float> columns = {kLeafWidth / 2.f, 640.f - kLeafWidth / 2.f, 320.f};
    for (int r = 0; r < 4; ++r) {
        engine::Node* leaf = game->getLeaves().at(static_cast<std::size_t>(r));
        EXPECT_EQ(leaf->getTag(), r);
        EXPECT_EQ(leaf->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
        // The anchor is at the bottom middle, so y is the leaf's lower edge: 120, 300, 480 and 660
        // for rows 0 to 3.
        EXPECT_FLOAT_EQ(leaf->getPositionY(), kLeafHeight * r + 120.f);
        if (r < 2) {
            EXPECT_FLOAT_EQ(leaf->getPositionX(), 320.f) << "the first target is straight above";
        } else {
            EXPECT_EQ(columns.count(leaf->getPositionX()), 1u) << leaf->getPositionX();
        }
        EXPECT_TRUE(leaf->getName().empty());
    }
    EXPECT_EQ(game->getFrog()->getPosition(), engine::Vec2(320.f, 120.f + kLeafHeight / 2.f));
    EXPECT_TRUE(game->getFrog()->isVisible());
    EXPECT_FALSE(game->getJumpingFrog()->isVisible());

    engine::Animation* fall = engine::AnimationCache::getInstance()->getAnimation(FrogJump::kFallAnimation);
    ASSERT_NE(fall, nullptr);
    EXPECT_EQ(fall->getFrames().size(), 4u);
    EXPECT_FLOAT_EQ(fall->getDelayPerUnit(), 0.1f);
}

TEST_F(FrogJumpTest, AJumpScoresMovesTheFrogAndSlidesEveryRowDown) {
    FrogJump* game = playFrog();
    ASSERT_NE(game, nullptr);
    engine::Node* target = row(game, 1).front();
    const engine::Vec2 targetAt = target->getPosition();
    tap(worldCenter(target));

    EXPECT_TRUE(game->isJumping());
    EXPECT_EQ(game->getScore(), 5);
    EXPECT_EQ(textOf("text_score"), "5");
    EXPECT_EQ(countEffect(FrogJump::kJumpSound), 1);
    EXPECT_TRUE(game->getJumpingFrog()->isVisible());
    EXPECT_FALSE(game->getFrog()->isVisible());
    EXPECT_EQ(game->getLeaves().size(), 5u) << "a new row came in on top";

    // During the jump a tap on the water is refused.
    tap(engine::Vec2(60.f, 400.f));
    EXPECT_FALSE(game->isFinished());

    step(0.15);
    EXPECT_FALSE(game->isJumping());
    EXPECT_TRUE(game->getFrog()->isVisible());
    EXPECT_FALSE(game->getJumpingFrog()->isVisible());
    EXPECT_EQ(target->getTag(), 0);
    EXPECT_FLOAT_EQ(target->getPositionY(), targetAt.y - kLeafHeight);
    EXPECT_FLOAT_EQ(game->getFrog()->getPositionX(), targetAt.x);
    // Five rows are in place after the slide, with lower edges from -60 for row -1 to 660 for row
    // 3.
    for (int r = -1; r <= 3; ++r) {
        ASSERT_EQ(row(game, r).size(), 1u) << r;
        EXPECT_FLOAT_EQ(row(game, r).front()->getPositionY(), kLeafHeight * r + 120.f) << r;
    }
    // A star flies from the frog to the score.
    EXPECT_NE(game->findByName(MiniGameLayer::kParticleName), nullptr);
}

TEST_F(FrogJumpTest, LeavesOffTheBottomAreReusedOldestFirst) {
    FrogJump* game = playFrog();
    ASSERT_NE(game, nullptr);
    engine::Node* first = game->getLeaves().front();
    jump(game);
    // After one jump the first leaf is in row -1 and still in the pond; the second jump takes it
    // one row further down, and there it is pooled.
    EXPECT_EQ(game->pooledLeaves(), 0u);
    jump(game);
    EXPECT_EQ(game->pooledLeaves(), 1u);
    EXPECT_EQ(first->getParent(), nullptr) << "the row left two jumps ago";
    EXPECT_FALSE(game->getLeaves().contains(first));
    jump(game);
    // The third jump takes one leaf out of the pool and puts another in, so the count stays at 1
    // and the pond at five leaves.
    EXPECT_EQ(game->pooledLeaves(), 1u);
    EXPECT_EQ(row(game, 3).front(), first) << "the new top row took the pooled leaf";
    EXPECT_NE(first->getParent(), nullptr);
    EXPECT_EQ(game->getLeaves().size(), 5u);
}

TEST_F(FrogJumpTest, ATapOnAnyOtherRowTakesTheTouchAndDoesNothing) {
    FrogJump* game = playFrog();
    ASSERT_NE(game, nullptr);
    jump(game);
    for (int r : {-1, 0, 2, 3}) {
        engine::Node* leaf = row(game, r).front();
        const engine::Vec2 at = leaf->getPosition();
        tap(worldCenter(leaf));
        step(0.15);
        EXPECT_EQ(game->getScore(), 5) << r;
        EXPECT_FALSE(game->isFinished()) << r;
        EXPECT_EQ(leaf->getPosition(), at) << r;
    }
}

TEST_F(FrogJumpTest, TheWaterDropsTheFrogAndEndsTheGame) {
    FrogJump* game = playFrog();
    ASSERT_NE(game, nullptr);
    jump(game);
    jump(game);
    // Row 1 is one leaf wide: beside it lies water.
    engine::Node* target = row(game, 1).front();
    // Leaves are 200 wide. One centred at 320 covers 220 to 420, so 560 is water; one centred at
    // 100 or 540 ends at 200 or begins at 440, so 320 is water. The y of 390 is the middle of row
    // 1's height.
    const float waterX = target->getPositionX() == 320.f ? 560.f : 320.f;
    const engine::Vec2 water(waterX, 300.f + kLeafHeight / 2.f);
    tap(water);
    EXPECT_TRUE(game->isFinished());
    EXPECT_FALSE(game->hasTouchListener());
    EXPECT_EQ(game->getFrog()->getPosition(), water);
    EXPECT_EQ(countEffect(FrogJump::kWaterSound), 1);
    EXPECT_EQ(storedInt(StoredKeys::bestScoreKey(kIndex)), 10);
    EXPECT_EQ(rawStored(StoredKeys::kGems), "") << "10 points earn no gem";

    // The popup waits for the fall: at 0.7 s the frog is gone and no popup is up, at 0.85 s it is
    // there.
    step(0.7);
    EXPECT_FALSE(game->getFrog()->isVisible()) << "fell in";
    EXPECT_EQ(finishPopup(), nullptr);
    step(0.15);
    EXPECT_NE(finishPopup(), nullptr);
    EXPECT_EQ(countEffect(MiniGameLayer::kGameOverSound), 1);

    // After the end no touch reaches the pond.
    tap(worldCenter(target));
    EXPECT_EQ(game->getScore(), 10);
}

class FrogBellTest : public FrogJumpTest,
                     public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(FrogBellTest, ABellLeafAddsItsSecondsAndLosesItsBell) {
    FrogJump* game = playFrog();
    ASSERT_NE(game, nullptr);
    engine::Node* leaf = row(game, 1).front();
    // A starting row has no bell, so the test makes the leaf a bell leaf by hand: the name decides
    // the seconds, and the empty sprite plays the bell that has to be removed.
    leaf->setName(GetParam().first);
    leaf->addChild(engine::Sprite::create());
    const int before = game->getTimeLeft();
    tap(worldCenter(leaf));
    // The seconds are added at the tap, before the frog has landed.
    EXPECT_EQ(game->getTimeLeft(), before + GetParam().second);
    EXPECT_EQ(textOf("text_timer"), TimeFormat(static_cast<unsigned>(before + GetParam().second)));
    step(0.15);
    EXPECT_EQ(leaf->getChildrenCount(), 0u);
    ASSERT_NE(game->getTimeLabel(), nullptr);
    EXPECT_EQ(game->getTimeLabel()->getString(), "+" + std::to_string(GetParam().second));
    EXPECT_EQ(countEffect(FrogJump::kClockSound), 1);
}

INSTANTIATE_TEST_SUITE_P(Bells, FrogBellTest,
                         ::testing::Values(std::make_pair("FJ_Bell1.png", 2),
                                           std::make_pair("FJ_Bell2.png", 3),
                                           std::make_pair("FJ_Bell3.png", 5)));

TEST_F(FrogJumpTest, PlayedByTapsABellRowComesAt150PointsAndTheGameEndsByTime) {
    FrogJump* game = playFrog();
    ASSERT_NE(game, nullptr);
    // 29 jumps at 5 points give 145, one jump short of the first bell row.
    for (int i = 0; i < 29; ++i) jump(game);
    EXPECT_EQ(game->getScore(), 145);
    EXPECT_EQ(game->getLeaves().size(), 5u) << "no bell row below 150 points";
    expectBellsMatchNames(game);

    jump(game);
    EXPECT_EQ(game->getScore(), 150);
    const std::vector<engine::Node*> bellRow = row(game, 3);
    ASSERT_EQ(bellRow.size(), 2u);
    EXPECT_NE(bellRow[0]->getPositionX(), bellRow[1]->getPositionX()) << "two columns";
    engine::Node* bell = bellLeafOf(bellRow);
    ASSERT_NE(bell, nullptr);
    EXPECT_NE(plainLeafOf(bellRow), nullptr);
    EXPECT_EQ(bell->getName().rfind("FJ_Bell", 0), 0u);
    expectBellsMatchNames(game);

    // The bell row came in as row 3 and needs two slides to become row 1, the row that can be
    // jumped to.
    jump(game);
    jump(game);
    EXPECT_EQ(bell->getTag(), 1);
    const int before = game->getTimeLeft();
    const int gain = bell->getName() == "FJ_Bell1.png" ? 2 : bell->getName() == "FJ_Bell2.png" ? 3 : 5;
    tap(worldCenter(bell));
    EXPECT_EQ(game->getTimeLeft(), before + gain);
    step(0.15);
    // 150 plus three jumps; a bell leaf scores the same 5 points as a plain one.
    EXPECT_EQ(game->getScore(), 165);

    // Play on until the clock runs out.
    for (int i = 0; i < 400 && !game->isFinished(); ++i) jump(game);
    // The cap of 400 jumps amounts to 60 s at 0.15 s each, more than the 45 s plus the one bell
    // taken, so the clock has to run out first.
    ASSERT_TRUE(game->isFinished());
    EXPECT_EQ(textOf("text_timer"), "00:00");
    const int score = game->getScore();
    EXPECT_GE(score, 300);
    // The division comes first: 310 points are 4 full steps of 75 and pay 8 gems.
    EXPECT_EQ(storedInt(StoredKeys::kGems), (score / 75) * 2);
    EXPECT_EQ(storedInt(StoredKeys::bestScoreKey(kIndex)), score);
    ASSERT_NE(finishPopup(), nullptr);
    expectBellsMatchNames(game);

    // The popup takes no tap while it is still dropping, so the test waits before pressing OK and
    // then lets the fade to the chooser end.
    step(2.1);
    tapWidget("btn_ok");
    step(1.5);
    EXPECT_EQ(running<FrogJump>(), nullptr);
    EXPECT_NE(runningChooser(), nullptr);
}

TEST_F(FrogJumpTest, InABellRowThePlainLeafGivesNoTimeAndTheSkippedBellNeverComesBack) {
    FrogJump* game = playFrog();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 30; ++i) jump(game);
    engine::Node* bell = bellLeafOf(row(game, 3));
    ASSERT_NE(bell, nullptr);
    jump(game);
    jump(game);
    const int before = game->getTimeLeft();
    tap(worldCenter(plainLeafOf(row(game, 1))));  // the plain leaf of the bell row
    EXPECT_EQ(game->getTimeLeft(), before);
    step(0.15);
    EXPECT_GT(bell->getChildrenCount(), 0u) << "the bell stays on the leaf not taken";

    // Two jumps on, the skipped bell leaf goes to the pool and comes back as a plain leaf.
    jump(game);
    jump(game);
    EXPECT_EQ(bell->getParent(), nullptr);
    EXPECT_TRUE(bell->getName().empty());
    EXPECT_EQ(bell->getChildrenCount(), 0u);
    // The pool gives out its oldest leaf first, so six more jumps are enough for the former bell
    // leaf to be used again.
    for (int i = 0; i < 6; ++i) {
        jump(game);
        expectBellsMatchNames(game);
    }
}

TEST_F(FrogJumpTest, LeavingDropsTheFallAndTheSoundsButARestartKeepsThem) {
    FrogJump* game = stage<FrogJump>(kIndex);
    ASSERT_NE(game, nullptr);
    startPlay();
    pressPause();
    tapWidget("btn_restart");
    step(1.5);
    ASSERT_NE(running<FrogJump>(), nullptr);
    EXPECT_NE(running<FrogJump>(), game);
    EXPECT_NE(engine::AnimationCache::getInstance()->getAnimation(FrogJump::kFallAnimation), nullptr);
    // Nothing may be unloaded by the restart; the counts of exactly 1 after the exit rely on this
    // too.
    EXPECT_EQ(countCalls("unloadEffect", FrogJump::kJumpSound), 0);

    startPlay();
    pressPause();
    tapWidget("btn_exit");
    step(1.5);
    EXPECT_EQ(running<FrogJump>(), nullptr);
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation(FrogJump::kFallAnimation), nullptr);
    for (const char* sound : {FrogJump::kJumpSound, FrogJump::kWaterSound, FrogJump::kClockSound})
        EXPECT_EQ(countCalls("unloadEffect", sound), 1) << sound;
}

TEST_F(FrogJumpTest, ScreenshotOfAPondUnderWay) {
    FrogJump* game = playFrog();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 30; ++i) jump(game);
    jump(game);
    tap(worldCenter(plainLeafOf(row(game, 1))));
    stepFrames(3);  // mid-jump
    // The pond point at x 210 lies in the gap between the left column, which ends at 200, and the
    // middle one, which begins at 220.
    std::vector<clinic::test::ScreenSpot> spots = {
        {"the frog in the air", game->getJumpingFrog(), engine::Vec2(0.2f, 0.1f),
         engine::Color4B(0x3c, 0xb4, 0x3c, 255)},
        {"the pond between two columns", nullptr, engine::Vec2(210.f, 60.f),
         engine::Color4B(0x3c, 0x8c, 0xb4, 255)}};
    for (int r : {2, 3})
        for (engine::Node* leaf : row(game, r))
            spots.push_back({"a leaf further up", leaf, engine::Vec2(0.5f, 0.15f),
                             engine::Color4B(0x50, 0xb4, 0x46, 255)});
    saveScreenshot("frog_play.png", spots);
}

}  // namespace
}  // namespace games_a_test
