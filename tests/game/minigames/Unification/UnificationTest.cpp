/*
 * Plays the Unification mini-game, in which taps turn pieces from one picture to the other until
 * the board counts as a single one, and checks boards, counts, score, payment and pop-up. A
 * subclass with access to the protected state lays out chosen boards; the rest goes through taps
 * and stepped time. A tap changes a piece's tag and picture at once, but the counts that decide a
 * clear follow when its pulse ends, so the order of tap, step and check matters. Several tests
 * lean on clearBoard, which plays one board and waits for the next.
 */
#include "minigames/Unification/Unification.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/GamesCFixture.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace games_c_test {
namespace {

constexpr int A = Unification::TAG_A;
constexpr int B = Unification::TAG_B;
constexpr int GIFT = Unification::TAG_GIFT;
constexpr int ICE = Unification::TAG_ICE;

// The game with a board the test lays out itself.
class ArrangedUnification : public Unification {
public:
    // Since init can fail, construction takes two steps: on failure the object is deleted and null
    // returned, on success it goes to the autorelease pool and the caller does not own it.
    static ArrangedUnification* make() {
        auto* game = new ArrangedUnification();
        if (game->init()) {
            game->autorelease();
            return game;
        }
        delete game;
        return nullptr;
    }
    // One kind per piece, in piece order; an ice piece counts for B or for A.
    void arrange(const std::vector<int>& tags, bool iceForB) {
        // The game decides a clear by its two counts, so they are rebuilt together with the tags.
        // {A, B, ICE, A} with iceForB gives 2 and 2, since the ice piece adds to a count although
        // its tag is neither picture's; a gift adds to none. On a wrong list length this assertion
        // leaves arrange only, not the test that called it.
        ASSERT_EQ(tags.size(), m_pieces.size());
        m_iCountA = 0;
        m_iCountB = 0;
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        for (std::size_t i = 0; i < tags.size(); ++i) {
            engine::Sprite* piece = m_pieces.at(i);
            piece->setTag(tags[i]);
            if (tags[i] == A) {
                piece->setSpriteFrame(m_pFrameA.get());
                ++m_iCountA;
            } else if (tags[i] == B) {
                piece->setSpriteFrame(m_pFrameB.get());
                ++m_iCountB;
            } else if (tags[i] == GIFT) {
                piece->setSpriteFrame(cache->getSpriteFrameByName(kGiftFrame));
            } else {
                piece->setSpriteFrame(
                    cache->getSpriteFrameByName((iceForB ? m_strNameB : m_strNameA) + "_ice.png"));
                ++(iceForB ? m_iCountB : m_iCountA);
            }
        }
    }

protected:
    ArrangedUnification() = default;
};

class UnificationTest : public GamesCFixture {
protected:
    ArrangedUnification* play() {
        ArrangedUnification* game = stageLayer(ArrangedUnification::make());
        if (game) startPlay();
        return game;
    }

    static std::vector<int> tags(Unification* game) {
        std::vector<int> t;
        for (engine::Sprite* piece : game->getPieces()) t.push_back(piece->getTag());
        return t;
    }

    // The counts agree with the pieces shown; an ice piece counts for the picture of its frame.
    static void expectCountsMatchPieces(Unification* game) {
        int a = 0;
        int b = 0;
        int specials = 0;
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        for (engine::Sprite* piece : game->getPieces()) {
            switch (piece->getTag()) {
                case A:
                    ++a;
                    break;
                case B:
                    ++b;
                    break;
                case GIFT:
                    ++specials;
                    break;
                case ICE:
                    ++specials;
                    if (piece->isFrameDisplayed(cache->getSpriteFrameByName(game->getNameA() + "_ice.png")))
                        ++a;
                    else
                        ++b;
                    break;
                default:
                    ADD_FAILURE() << "tag " << piece->getTag();
            }
        }
        EXPECT_EQ(game->getCountA(), a);
        EXPECT_EQ(game->getCountB(), b);
        EXPECT_GT(a, 0) << "a new board shows both pictures";
        EXPECT_GT(b, 0);
        // A board at level 0 has no gift and no ice piece; a larger one has at most one of the
        // two.
        EXPECT_LE(specials, game->getLevel() == 0 ? 0 : 1);
    }

    void tapPiece(Unification* game, std::size_t i) { tap(worldCenter(game->getPieces().at(i))); }

    // Turns every piece that keeps the board from being one picture, then lets the next board in.
    void clearBoard(Unification* game) {
        // Needs settled counts, because they lag behind the tags while a piece pulses. At rest,
        // count A exceeds the pieces tagged A only through an ice piece. With seven tagged A and a
        // count of 8 the ice belongs to A, so the B pieces are turned; otherwise the A pieces are,
        // until their count is 0. Gift and ice are left untapped, as they carry neither tag.
        int shownA = 0;
        for (engine::Sprite* piece : game->getPieces()) shownA += piece->getTag() == A;
        // When an ice piece counts for A, only all-A clears the board.
        const int turn = game->getCountA() > shownA ? B : A;
        const std::vector<int> t = tags(game);
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i] == turn) tapPiece(game, i);
        // The first wait lets the pulses end, which counts the turns and clears the board. The
        // second covers the pause and the scale-in, during which taps are refused. Together they
        // take 0.7 seconds off the game's clock.
        step(0.25);
        step(0.45);
    }
};

TEST_F(UnificationTest, BuiltBehindTheTipsWithATwoByTwoBoardOfBothPictures) {
    Unification* game = stageLayer(Unification::create());
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isPaused());
    EXPECT_NE(tipsOf(game), nullptr);
    EXPECT_EQ(textOf("text_timer"), "00:45");
    EXPECT_EQ(game->getBoard()->getContentSize(), engine::Size(237.f, 239.f));
    EXPECT_EQ(game->getBoard()->getPosition(), engine::Vec2(320.f, 480.f));
    EXPECT_EQ(game->getGridLayer()->getContentSize(), engine::Size(217.f, 219.f));
    EXPECT_EQ(game->getGridLayer()->getPosition(), engine::Vec2(317.5f, 483.f));
    EXPECT_NE(game->getNameA(), game->getNameB());
    ASSERT_NE(game->getFrameA(), nullptr);
    ASSERT_NE(game->getFrameB(), nullptr);
    // Pieces 0 and 3 are multiples of 3; the first other piece is B and so is the next.
    EXPECT_EQ(tags(game), (std::vector<int>{A, B, B, A}));
    expectCountsMatchPieces(game);
    EXPECT_TRUE(game->getPieces().at(0)->isFrameDisplayed(game->getFrameA()));

    // Columns from the left, rows from the bottom of the grid.
    const float t = (219.f - 6.f) / 2.f;
    // Here t is 106.5, so piece 1 sits at x 56.25 and y 162.75: first column, second row. The
    // index runs up a column before it moves on to the next.
    EXPECT_FLOAT_EQ(game->getPieces().at(1)->getParent()->getPositionX(), t / 2.f + 3.f);
    EXPECT_FLOAT_EQ(game->getPieces().at(1)->getParent()->getPositionY(), t * 1.5f + 3.f);

    // The tip pop-up takes the tap; nothing turns.
    step(kTipsEntry);
    tapPiece(game, 1);
    step(0.3);
    EXPECT_EQ(tags(game), (std::vector<int>{A, B, B, A}));
    EXPECT_EQ(countEffect(Unification::kTapSound), 0);
}

TEST_F(UnificationTest, ATapTurnsAPieceOnceAndCountsAtTheEndOfItsPulse) {
    ArrangedUnification* game = play();
    ASSERT_NE(game, nullptr);
    engine::Sprite* piece = game->getPieces().at(1);
    tapPiece(game, 1);
    EXPECT_EQ(piece->getTag(), A);
    EXPECT_TRUE(piece->isFrameDisplayed(game->getFrameA()));
    // The board began with two of each. After the pulse the counts are 3 and 1, and with one B
    // left there is nothing to score yet.
    EXPECT_EQ(game->getCountA(), 2) << "counted when the pulse ends";
    EXPECT_EQ(piece->getChildrenCount(), 1u) << "the flash";

    stepFrames(3);
    tapPiece(game, 1);  // still pulsing: only the sound
    EXPECT_EQ(piece->getTag(), A);
    EXPECT_EQ(countEffect(Unification::kTapSound), 2);

    step(0.25);
    EXPECT_FLOAT_EQ(piece->getScale(), 1.f);
    EXPECT_EQ(game->getCountA(), 3);
    EXPECT_EQ(game->getCountB(), 1);
    EXPECT_EQ(game->getScore(), 0);

    // A tap beside every piece is not taken and sounds nothing.
    tap(engine::Vec2(40.f, 40.f));
    EXPECT_EQ(countEffect(Unification::kTapSound), 2);
}

TEST_F(UnificationTest, ClearedBoardsScoreAndGrowEveryThreeBoardsUntilTheTimeIsOver) {
    ArrangedUnification* game = play();
    ASSERT_NE(game, nullptr);
    // Board number before clearing -> level of the board after it.
    const int levelAfter[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    // Boards count from 1, so entry 0 of the table is unused. The level rises after boards 3, 6
    // and 9, and the side is level + 2, so the loop ends on board 12 at 5 x 5. Eleven clears step
    // 11 * 0.7 = 7.7 seconds, well inside the 45.
    for (int board = 1; board <= 11; ++board) {
        EXPECT_EQ(game->getBoardNumber(), board);
        clearBoard(game);
        EXPECT_EQ(game->getScore(), board * 10) << board;
        EXPECT_EQ(textOf("text_score"), std::to_string(board * 10));
        const int level = levelAfter[board];
        ASSERT_EQ(game->getLevel(), level) << board;
        const std::size_t n = static_cast<std::size_t>(level + 2);
        EXPECT_EQ(game->getPieces().size(), n * n);
        EXPECT_EQ(game->getBoard()->getContentSize(),
                  Unification::CELL_SIZE[static_cast<std::size_t>(level)]);
        EXPECT_FLOAT_EQ(game->getGridLayer()->getScale(), 1.f);
        EXPECT_TRUE(game->isTouchEnabled());
        expectCountsMatchPieces(game);
        if (level == 1) {
            for (engine::Sprite* piece : game->getPieces()) {
                EXPECT_NE(piece->getTag(), ICE) << "no ice below 4 x 4";
            }
        }
    }
    EXPECT_NE(game->findByName(MiniGameLayer::kParticleName), nullptr);

    // During the pause and the scale-in after a clear, taps are refused.
    std::vector<int> before;
    {
        // Chooses the turn as clearBoard does, but is written out because the test must look
        // between the waits. The clear comes within the first 0.25 seconds; at 0.5 the new board
        // is there but still scaling, so a tap changes nothing; at 0.7 taps are accepted again.
        int shownA = 0;
        for (engine::Sprite* piece : game->getPieces()) shownA += piece->getTag() == A;
        const int turn = game->getCountA() > shownA ? B : A;
        const std::vector<int> t = tags(game);
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i] == turn) tapPiece(game, i);
        step(0.25);
        EXPECT_FALSE(game->isTouchEnabled());
        step(0.25);  // the new board scales in
        before = tags(game);
        tapPiece(game, 0);
        EXPECT_EQ(tags(game), before);
        step(0.2);
        EXPECT_TRUE(game->isTouchEnabled());
    }

    // The limit of 200 only keeps the loop finite, as that many rounds of 0.7 seconds far exceed
    // the clock. Time may run out in mid-round, so the final score is read from the game instead
    // of being fixed here.
    for (int i = 0; i < 200 && !game->isFinished(); ++i) clearBoard(game);
    ASSERT_TRUE(game->isFinished());
    EXPECT_EQ(textOf("text_timer"), "00:00");
    EXPECT_FALSE(game->hasTouchListener());
    const int score = game->getScore();
    // The integer division comes first, so 10 gems are paid for each full 15 points: a score of
    // 110 gives 110 / 15 = 7 and thus 70 gems.
    EXPECT_EQ(storedInt(StoredKeys::kGems), score / 15 * 10);
    EXPECT_EQ(storedBest(), score);
    EXPECT_NE(finishPopup(), nullptr);
    EXPECT_EQ(countEffect(MiniGameLayer::kGameOverSound), 1);

    step(2.1);
    tapWidget("btn_ok");
    step(1.5);
    EXPECT_NE(runningChooser(), nullptr);
    EXPECT_EQ(countCalls("unloadEffect", Unification::kTapSound), 1);
}

// A layout with the gift at piece 0. Its length tells which board it needs, 4 entries for 2 x 2 or
// 9 for 3 x 3, and cleared says whether the gift alone completes it.
struct GiftCase {
    const char* name;
    std::vector<int> board;
    bool iceForB;
    std::vector<int> after;  // the pieces once the gift's turns have ended
    bool cleared;
};

class UnificationGiftTest : public UnificationTest, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(UnificationGiftTest, TheGiftTurnsEveryPieceOfTheRarerPicture) {
    const GiftCase& c = GetParam();
    ArrangedUnification* game = play();
    ASSERT_NE(game, nullptr);
    if (c.board.size() == 9)
        while (game->getLevel() < 1) clearBoard(game);
    game->arrange(c.board, c.iceForB);
    const int score = game->getScore();
    tapPiece(game, 0);  // the gift
    if (!c.cleared) {
        step(0.3);
        EXPECT_EQ(tags(game), c.after);
        EXPECT_EQ(game->getScore(), score);
        return;
    }
    // Read before any step: the new tags are there at once, while a cleared board soon gives way
    // to the next one. In the case above the board stays, so the test can wait for the pulses
    // first.
    std::vector<int> shown;
    for (engine::Sprite* piece : game->getPieces()) shown.push_back(piece->getTag());
    EXPECT_EQ(shown, c.after);
    step(0.25);
    EXPECT_EQ(game->getScore(), score + 10);
}

// The counts decide which picture turns: one A against two B turns the A, two against one turns
// the B, and a tie of four each turns the B. In the last case the ice gives A a count of 1 against
// 2, so A is chosen, yet no piece is tagged A and the ice does not turn. The names become part of
// the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnificationGiftTest,
    ::testing::Values(
        GiftCase{"rarerA", {GIFT, B, B, A}, false, {GIFT, B, B, B}, true},
        GiftCase{"rarerB", {GIFT, A, B, A}, false, {GIFT, A, A, A}, true},
        GiftCase{"tieTurnsB", {GIFT, A, A, A, A, B, B, B, B}, false, {GIFT, A, A, A, A, A, A, A, A}, true},
        // The rarer picture's ice piece keeps its count: the gift alone cannot clear.
        GiftCase{"iceOfTheRarer", {GIFT, B, B, ICE}, false, {GIFT, B, B, ICE}, false}),
    [](const ::testing::TestParamInfo<GiftCase>& info) { return std::string(info.param.name); });

TEST_F(UnificationTest, AnIcePieceDoesNotTurnButCountsForItsPicture) {
    ArrangedUnification* game = play();
    ASSERT_NE(game, nullptr);
    // The counts start at 2 and 2, the ice being one of the B. Turning piece 1 makes them 3 and 1,
    // and the ice holds on to that 1. Turning pieces 0, 1 and 3 makes them 0 and 4, which clears
    // the board.
    game->arrange({A, B, ICE, A}, true);
    tapPiece(game, 2);
    step(0.3);
    EXPECT_EQ(tags(game), (std::vector<int>{A, B, ICE, A}));
    EXPECT_EQ(countEffect(Unification::kTapSound), 1);
    // Turning the last B leaves the ice's B: not cleared until every piece shows B.
    tapPiece(game, 1);
    step(0.3);
    EXPECT_EQ(game->getScore(), 0);
    tapPiece(game, 0);
    tapPiece(game, 1);
    tapPiece(game, 3);
    step(0.3);
    EXPECT_EQ(game->getScore(), 10);
}

TEST_F(UnificationTest, APulseEndingAfterItsBoardWasClearedLeavesTheNextBoardsCountsAlone) {
    ArrangedUnification* game = play();
    ASSERT_NE(game, nullptr);
    tapPiece(game, 0);  // A -> B: one A left
    step(0.3);
    tapPiece(game, 3);  // the last A -> B clears the board...
    stepFrames(2);
    tapPiece(game, 1);  // ...while this B -> A is still pulsing
    step(0.25);
    // Piece 1 already shows A, but its turn is not yet counted, so the counts read 0 and 4 and the
    // board clears. Its pulse ends two frames later; if that still changed the counts, the fresh
    // board would start off by one.
    EXPECT_EQ(game->getScore(), 10);
    step(0.5);
    ASSERT_EQ(game->getPieces().size(), 4u);
    expectCountsMatchPieces(game);
    clearBoard(game);
    EXPECT_EQ(game->getScore(), 20);
}

TEST_F(UnificationTest, LeavingThroughThePausePaysNothingAndUnloadsTheSound) {
    ArrangedUnification* game = play();
    ASSERT_NE(game, nullptr);
    tapPiece(game, 1);
    step(0.3);
    pressPause();
    EXPECT_TRUE(game->isPaused());
    tapWidget("btn_exit");
    step(1.5);
    EXPECT_NE(runningChooser(), nullptr);
    EXPECT_EQ(rawStored(StoredKeys::kGems), "") << "leaving pays nothing";
    EXPECT_EQ(countCalls("unloadEffect", Unification::kTapSound), 1);
}

TEST_F(UnificationTest, ATurnWhosePulseEndsAfterTheEndBringsNoBoard) {
    ArrangedUnification* game = play();
    ASSERT_NE(game, nullptr);
    tapPiece(game, 0);
    step(0.3);
    while (game->getTimeLeft() > 1) stepFrames(1);
    // Leaves about 0.1 seconds until the last tick, less than a pulse takes. Piece 3 is the last A
    // and its tag changes with the tap, so the loop below taps it just once, and the count that
    // would clear the board falls due after the end.
    step(0.9);
    while (!game->isFinished()) {
        // Just before the last tick: the clearing turn is still pulsing when time is over.
        if (game->getPieces().at(3)->getTag() == A) tapPiece(game, 3);
        stepFrames(1);
    }
    step(0.5);
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(game->getBoardNumber(), 1);
    EXPECT_EQ(storedBest(), 0);
}

TEST_F(UnificationTest, RestartMakesTheSameGameAndUnloadsNothing) {
    ArrangedUnification* game = play();
    ASSERT_NE(game, nullptr);
    pressPause();
    tapWidget("btn_restart");
    step(1.5);
    Unification* again = running<Unification>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, game);
    EXPECT_EQ(countCalls("unloadEffect", Unification::kTapSound), 0);
}

TEST_F(UnificationTest, ScreenshotOfAFourByFourBoard) {
    ArrangedUnification* game = play();
    ASSERT_NE(game, nullptr);
    // Six clears lead to level 2, the first with sixteen pieces.
    for (int i = 0; i < 6; ++i) clearBoard(game);
    tapPiece(game, 0);
    stepFrames(4);
    // Each piece shows its own picture's colour (the tapped one glows); the frame surrounds the board.
    const std::vector<std::pair<std::string, engine::Color4B>> pictures = {
        {"ball.png", {0xff, 0x50, 0x50, 255}},       {"u_car.png", {0x3c, 0x78, 0xf0, 255}},
        {"u_duck.png", {0xff, 0xd2, 0x3c, 255}},     {"u_feeder.png", {0xf0, 0xf0, 0xf0, 255}},
        {"nipple.png", {0xff, 0x9c, 0xcd, 255}},     {"Plane.png", {0x50, 0xc8, 0xa0, 255}},
        {"ring.png", {0xff, 0x8c, 0x28, 255}},       {"hobbyhorse.png", {0xa0, 0x64, 0x3c, 255}},
        {"ball_ice.png", {0xc8, 0xe6, 0xff, 255}},   {"u_car_ice.png", {0xc8, 0xe6, 0xff, 255}},
        {"u_duck_ice.png", {0xc8, 0xe6, 0xff, 255}}, {"u_feeder_ice.png", {0xc8, 0xe6, 0xff, 255}},
        {"nipple_ice.png", {0xc8, 0xe6, 0xff, 255}}, {"Plane_ice.png", {0xc8, 0xe6, 0xff, 255}},
        {"ring_ice.png", {0xc8, 0xe6, 0xff, 255}},   {"hobbyhorse_ice.png", {0xc8, 0xe6, 0xff, 255}},
        {"gift.png", {0xe0, 0x3c, 0x8c, 255}}};
    std::vector<clinic::test::ScreenSpot> spots = {
        {"the board's frame", nullptr, engine::Vec2(111.f, 480.f), engine::Color4B(0x8a, 0x5a, 0x3c, 255)}};
    ASSERT_EQ(game->getPieces().size(), 16u);
    // Skips piece 0, whose flash alters its colour. The picture of the others is found by
    // comparing the frame they show with the cached frame of each name; the assertion has to come
    // before picture->second is read, since an unknown frame yields the end iterator.
    for (std::size_t i = 1; i < game->getPieces().size(); ++i) {
        engine::Sprite* piece = game->getPieces().at(i);
        const auto picture = std::find_if(pictures.begin(), pictures.end(), [&](const auto& p) {
            return engine::SpriteFrameCache::getInstance()->findSpriteFrame(p.first) ==
                   piece->getSpriteFrame();
        });
        ASSERT_NE(picture, pictures.end()) << "piece " << i;
        spots.push_back({"a piece", piece, engine::Vec2(0.5f, 0.2f), picture->second});
    }
    saveScreenshot("unification_play.png", spots);
}

TEST_F(UnificationTest, WithABrokenSheetPlainSquaresStandInAndBoardsStillClear) {
    // Has to come before the game is staged, because that is when it looks for its frames. Turning
    // and clearing go by tags and counts, so the first layout and both clears work without the
    // real pictures.
    shadowAssets("broken");
    ArrangedUnification* game = play();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(logContains("Unification: no sprite frame"));
    EXPECT_EQ(tags(game), (std::vector<int>{A, B, B, A}));
    clearBoard(game);
    clearBoard(game);
    EXPECT_EQ(game->getScore(), 20);
}

}  // namespace
}  // namespace games_c_test
