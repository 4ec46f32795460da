/*
 * Checks the frame shared by the mini-games: scene creation, clock, tip countdown, pause, finish,
 * restart, exit and score particles. Most tests stage a TestGame, move time with step, tap
 * widgets, and then read the results from the scene tree, the sound calls, the log or the stored
 * values. Timing matters throughout, because the tips, the pause pop-up and the scene changes take
 * effect only after their animations; the steps are chosen to land just before or just after such
 * a moment. MiniFinishStoreTest runs one finish scenario per table row to check what is written to
 * storage.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "minigames/MiniFinishLayer.h"
#include "minigames/MiniPauseLayer.h"
#include "engine/events/BoolObject.h"
#include "engine/events/NotificationCenter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/game/minigames/MiniFixture.h"

using mini_test::MiniFixture;
using mini_test::TestGame;

namespace {

class MiniGameFrameTest : public MiniFixture {};

// Minutes are not folded into hours and may outgrow two digits. 75 seconds is 1 minute and 15
// seconds, and 6000 seconds is exactly 100 minutes, shown as 100:00.
TEST_F(MiniGameFrameTest, TimeFormatShowsMinutesWithoutLimit) {
    struct Case {
        unsigned int seconds;
        const char* text;
    };
    for (const Case& c : {Case{0, "00:00"}, Case{5, "00:05"}, Case{45, "00:45"}, Case{60, "01:00"},
                          Case{75, "01:15"}, Case{3599, "59:59"}, Case{6000, "100:00"}})
        EXPECT_EQ(TimeFormat(c.seconds), c.text) << c.seconds;
}

TEST_F(MiniGameFrameTest, TheTableClampsTheIndexAndUnbuiltGamesAnswerNull) {
    // A game whose creator gives nothing, and one with no creator at all.
    MiniGameLayer::MINI_GAME_CREATOR_LIST[1] = []() -> MiniGameLayer* { return nullptr; };
    EXPECT_EQ(MiniGameLayer::createScene(1), nullptr);
    // The current index moves even though no scene came back, so it names the game asked for, not
    // the last one built.
    EXPECT_EQ(MiniGameLayer::getCurrentGameIndex(), 1);
    MiniGameLayer::MINI_GAME_CREATOR_LIST[2] = nullptr;
    EXPECT_EQ(MiniGameLayer::createScene(2), nullptr);
    EXPECT_TRUE(logContains("MiniGameLayer: no creator for game 2"));
    EXPECT_EQ(MiniGameLayer::getCurrentGameIndex(), 2);

    installTestGames();
    struct Case {
        int asked;
        int current;
    };
    // With four games the valid range is 0 to 3: -3 is raised to 0 and 9 is lowered to 3. The
    // valid indexes come in mixed order, so a current index left over from the previous pass would
    // be noticed.
    for (const Case& c : {Case{-3, 0}, Case{9, 3}, Case{2, 2}, Case{0, 0}, Case{3, 3}}) {
        engine::Scene* scene = MiniGameLayer::createScene(c.asked);
        ASSERT_NE(scene, nullptr) << c.asked;
        EXPECT_NE(gameIn(scene), nullptr);
        EXPECT_EQ(MiniGameLayer::getCurrentGameIndex(), c.current) << c.asked;
    }
}

TEST_F(MiniGameFrameTest, AGameThatAsksForPhysicsGetsAPhysicsScene) {
    installTestGames();
    engine::Scene* plain = MiniGameLayer::createScene(0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getPhysicsWorld(), nullptr);
    // The flag is read while a game is being built, so it influences the second scene and not the
    // plain one above.
    TestGame::s_physics = true;
    engine::Scene* physics = MiniGameLayer::createScene(0);
    ASSERT_NE(physics, nullptr);
    EXPECT_NE(physics->getPhysicsWorld(), nullptr);
}

TEST_F(MiniGameFrameTest, BuiltPausedBehindTheTipsThenTheClockRunsAfterTheCountdown) {
    TestGame* game = stageGame(2);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(textOf("text_timer"), "00:45");
    EXPECT_EQ(textOf("text_score"), "0");
    EXPECT_TRUE(game->isPaused());
    MiniTipsLayer* tips = tipsOf(game);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->getLocalZOrder(), MiniGameLayer::POPUP_Z);
    ASSERT_FALSE(audioFiles("playMusic").empty());
    EXPECT_EQ(audioFiles("playMusic").back(), MiniGameLayer::kMusic);

    // Three seconds are far beyond the 0.5 s entry, so the next tap is accepted, and they would
    // have produced three ticks had the clock been running.
    step(3.0);
    EXPECT_EQ(game->m_ticks, 0) << "the clock waits for the tip pop-up";
    tap(engine::Vec2(320.f, 300.f));
    // The two steps bracket the close at 5.0 s after the tap: at 4.9 s the pop-up still stands, at
    // 5.1 s it is gone.
    step(kCountdown - 0.1);
    EXPECT_NE(tipsOf(game), nullptr);
    EXPECT_EQ(game->m_ticks, 0);
    step(0.2);
    EXPECT_EQ(tipsOf(game), nullptr);
    EXPECT_FALSE(game->isPaused());
    EXPECT_EQ(game->m_resumes, 1);

    // Together with the 0.1 s left over from the countdown this is 3.1 s of play, which makes
    // three ticks and takes 45 down to 42.
    step(3.0);
    EXPECT_EQ(game->m_ticks, 3);
    EXPECT_EQ(textOf("text_timer"), "00:42");
}

TEST_F(MiniGameFrameTest, AMissingTextOrLayoutMakesNoGame) {
    installTestGames();
    for (const char* folder : {"no_timer", "no_score", "timer_not_text"}) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // The old search paths are put back after each pass; otherwise the broken layout of one
        // folder would still be found during the next pass and in the final check, which expects a
        // game again.
        const std::vector<std::string> paths = files->getSearchPaths();
        shadowAssets(folder);
        EXPECT_EQ(MiniGameLayer::createScene(0), nullptr) << folder;
        files->setSearchPaths(paths);
    }
    EXPECT_TRUE(logContains("has no text widget text_timer"));
    EXPECT_TRUE(logContains("has no text widget text_score"));
    EXPECT_NE(MiniGameLayer::createScene(0), nullptr);
}

TEST_F(MiniGameFrameTest, TheTimeNeverShowsBelowZero) {
    TestGame* game = stageGame();
    ASSERT_NE(game, nullptr);
    // The refresh corrects the stored time as well as the text: -7 becomes 0 in getTimeLeft too.
    // 125 then shows as 02:05, which proves that the clamp leaves valid times alone.
    game->setTimeLeft(-7);
    game->refreshTimeText();
    EXPECT_EQ(textOf("text_timer"), "00:00");
    EXPECT_EQ(game->getTimeLeft(), 0);
    game->setTimeLeft(125);
    game->refreshTimeText();
    EXPECT_EQ(textOf("text_timer"), "02:05");
}

// One finish scenario: what is stored beforehand, the score reached, and what must be stored
// afterwards. The name becomes part of the test's name, so it has to be unique and made of
// letters, digits or underscores.
struct FinishCase {
    const char* name;
    int game;
    int storedGems;  // -1: none stored
    int storedBest;  // -1: none stored
    int score;
    int gemsAfter;  // -1: still none stored
    int bestAfter;  // -1: still none stored
};

// GoogleTest finds this by argument type, so it must stay in the namespace of FinishCase. Without
// it a failure would print the struct as raw bytes.
void PrintTo(const FinishCase& c, std::ostream* os) {
    *os << c.name;
}

class MiniFinishStoreTest : public MiniFixture, public ::testing::WithParamInterface<FinishCase> {};

// The game is finished straight behind its tip pop-up, without a countdown, since only the
// bookkeeping of finishGame matters here.
TEST_P(MiniFinishStoreTest, GemsGrowAndTheBestScoreIsKeptPerGame) {
    const FinishCase& c = GetParam();
    // Compared with -1 exactly, because one row stores a negative total of -500 on purpose. A best
    // score has no such row, so a simple sign check is enough below.
    if (c.storedGems != -1) setIntEncoded(StoredKeys::kGems, c.storedGems);
    if (c.storedBest >= 0) setIntEncoded(StoredKeys::bestScoreKey(c.game), c.storedBest);
    TestGame* game = stageGame(c.game);
    ASSERT_NE(game, nullptr);
    game->setScore(c.score);
    game->finishGame();

    // The raw text is checked because a written 0 and a missing entry would both read as 0 through
    // storedInt.
    if (c.gemsAfter < 0) {
        EXPECT_EQ(rawStored(StoredKeys::kGems), "");
    } else {
        EXPECT_EQ(storedInt(StoredKeys::kGems), c.gemsAfter);
    }
    if (c.bestAfter < 0) {
        EXPECT_EQ(rawStored(StoredKeys::bestScoreKey(c.game)), "");
    } else {
        EXPECT_EQ(storedInt(StoredKeys::bestScoreKey(c.game)), c.bestAfter);
    }
    // The gems share one total, but each game has its own best-score key, so a finish must leave
    // the other keys empty.
    for (int other = 0; other < MiniGameLayer::GAME_COUNT; ++other) {
        if (other != c.game) {
            EXPECT_EQ(rawStored(StoredKeys::bestScoreKey(other)), "") << other;
        }
    }
}

// The rows fit two gems for each full 25 points: 75 points earn 6, so 10 becomes 16; 60 points
// earn 4, so 5 becomes 9; 24 points earn none. The total stops at 999999999. A stored 2147483647
// has to be cut to that top before the addition, as adding 8 gems first would overflow a 32-bit
// int. A stored -500 counts as 0, so 50 points leave 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, MiniFinishStoreTest,
    ::testing::Values(FinishCase{"FirstGameStoresBoth", 0, -1, -1, 50, 4, 50},
                      FinishCase{"GemsAddToTheStoredTotal", 1, 10, 100, 75, 16, 100},
                      FinishCase{"NoGemsEarnedWritesNoTotal", 2, -1, -1, 24, -1, 24},
                      FinishCase{"ZeroScoreWritesNothing", 3, -1, -1, 0, -1, -1},
                      FinishCase{"EqualBestIsNotRewritten", 2, 5, 60, 60, 9, 60},
                      FinishCase{"ATotalAtTheTopStaysThere", 1, 999999999, -1, 100, 999999999, 100},
                      FinishCase{"AStoredTotalPastTheTopCountsFromTheTop", 1, 2147483647, -1, 100, 999999999, 100},
                      FinishCase{"ANegativeStoredTotalCountsFromZero", 0, -500, -1, 50, 4, 50}),
    [](const ::testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.name); });

TEST_F(MiniGameFrameTest, TheEndPausesForGoodAndThePauseButtonNoLongerReacts) {
    TestGame* game = stageGame();
    ASSERT_NE(game, nullptr);
    startPlay();
    game->setScore(30);
    game->finishGame();
    EXPECT_TRUE(game->isFinished());
    EXPECT_TRUE(game->isPaused());
    EXPECT_FALSE(game->root()->isEnabled());
    // Taken after the finish, so a tick during the three seconds below would show up as a
    // difference. The tap on the pause button must be ignored because the root widget is disabled.
    const int ticks = game->m_ticks;
    tapWidget("btn_pause");
    step(3.0);
    EXPECT_EQ(childOf<MiniPauseLayer>(game), nullptr);
    EXPECT_EQ(game->m_ticks, ticks);
}

TEST_F(MiniGameFrameTest, TimeUpOpensTheGameOverPopUpWithTheNewBest) {
    // A lower best of 40 is stored first, so the 130 in the pop-up can only come from the new
    // score replacing it.
    setIntEncoded(StoredKeys::bestScoreKey(3), 40);
    // Has to precede stageGame, because the timer text already shows the starting time once the
    // game is staged.
    TestGame::s_gameTime = 3;
    TestGame* game = stageGame(3);
    ASSERT_NE(game, nullptr);
    startPlay();
    game->setScore(130);
    clearAudio();
    // Play is 0.05 s old here, so this step covers the third tick, which takes the time from 3 to
    // 0. The score of 130 holds five full 25s and earns 10 gems.
    step(3.0);
    MiniFinishLayer* popup = childOf<MiniFinishLayer>(game);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), MiniGameLayer::POPUP_Z);
    EXPECT_EQ(countEffect(MiniGameLayer::kGameOverSound), 1);
    EXPECT_EQ(textOf("text_timer"), "00:00");
    EXPECT_EQ(textOf("text_score"), "130");
    EXPECT_EQ(textOf("text_highscore"), "130");
    EXPECT_EQ(textOf("text_number"), "X 10");
    EXPECT_EQ(storedInt(StoredKeys::kGems), 10);
}

TEST_F(MiniGameFrameTest, TheGameOverPopUpShowsZeroGemsAndTheOldBest) {
    setIntEncoded(StoredKeys::bestScoreKey(0), 500);
    TestGame* game = stageGame(0);
    ASSERT_NE(game, nullptr);
    // 20 points stay under the first 25 and under the stored 500, so neither gems nor a new best
    // result. The pop-up is opened by hand, as no tick runs here to do it.
    game->setScore(20);
    game->finishGame();
    game->popupFinishLayer();
    EXPECT_EQ(textOf("text_score"), "20");
    EXPECT_EQ(textOf("text_highscore"), "500");
    EXPECT_EQ(textOf("text_number"), "X 0");
}

TEST_F(MiniGameFrameTest, TheTipsSwallowEveryTouchUntilTheyClose) {
    TestGame* game = stageGame();
    ASSERT_NE(game, nullptr);
    tap(engine::Vec2(100.f, 100.f));  // during the scale-ins: nothing
    step(kTipsEntry);
    MiniTipsLayer* tips = tipsOf(game);
    ASSERT_NE(tips, nullptr);
    // The step still reads 5 although a tap came before, which proves that the early tap was
    // dropped. The accepted tap lowers it to 4 at once.
    EXPECT_EQ(tips->getCountDownStep(), 5);
    tap(engine::Vec2(100.f, 100.f));
    EXPECT_EQ(tips->getCountDownStep(), 4);
    step(0.5);
    tap(engine::Vec2(100.f, 100.f));  // during the countdown: nothing
    EXPECT_EQ(tips->getCountDownStep(), 4);
    // This reaches 5.5 s after the accepted tap, past the close at 5.0 s. The game has counted no
    // touch by then, and the next tap is the first to get through.
    step(kCountdown);
    EXPECT_EQ(game->m_touches, 0);
    tap(engine::Vec2(100.f, 100.f));
    EXPECT_EQ(game->m_touches, 1);
}

TEST_F(MiniGameFrameTest, TheCountdownShowsFivePicturesOneASecond) {
    TestGame* game = stageGame();
    ASSERT_NE(game, nullptr);
    step(kTipsEntry);
    MiniTipsLayer* tips = tipsOf(game);
    clearAudio();
    tap(engine::Vec2(320.f, 300.f));
    EXPECT_FALSE(tips->findUIChildByName("root")->isVisible());
    // Counts tint layers whether visible or not, so hiding the tint would not pass; it has to be
    // removed from the tree. A std::function is used because a plain lambda cannot call itself by
    // name.
    std::function<int(engine::Node*)> tints = [&](engine::Node* node) {
        int n = dynamic_cast<engine::LayerColor*>(node) ? 1 : 0;
        for (engine::Node* child : node->getChildren()) n += tints(child);
        return n;
    };
    EXPECT_EQ(tints(tips), 0) << "the tint goes with the tap";
    const std::vector<std::string> frames = {"3.png", "2.png", "1.png", "ready.png", "go.png"};
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Samples fall in the middle of each second, at 0.5, 1.5, 2.5, 3.5 and 4.5 s after the
        // tap, away from the moments when the pictures change.
        step(0.5);
        // Must hold before the walk below, because tips would point to a destroyed layer if the
        // pop-up had closed early.
        ASSERT_NE(tipsOf(game), nullptr) << i;
        std::vector<engine::SpriteFrame*> shown;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            // Leaves out the whole subtree of a hidden node, as its children are not drawn either.
            // What remains must be exactly one sprite, the current picture.
            if (!node->isVisible()) return;
            if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) shown.push_back(sprite->getSpriteFrame());
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        walk(tips);
        ASSERT_EQ(shown.size(), 1u) << i;
        EXPECT_EQ(shown.front(), cache->findSpriteFrame(frames[i])) << frames[i];
        step(0.5);
    }
    step(0.1);
    EXPECT_EQ(tipsOf(game), nullptr);
    // The three number pictures share one sound, while ready and go have their own voice-overs.
    // The order and the total are both checked, so a repeated or extra sound fails.
    EXPECT_EQ(audioFiles("playEffect"),
              (std::vector<std::string>{"MiniGames/Sounds/countdown.mp3", "MiniGames/Sounds/countdown.mp3",
                                        "MiniGames/Sounds/countdown.mp3", "Levels/VoiceOver/ready.mp3",
                                        "Levels/VoiceOver/go.mp3"}));
}

TEST_F(MiniGameFrameTest, WithoutItsPicturesTheCountdownStillStartsThePlay) {
    TestGame* game = stageGame();
    ASSERT_NE(game, nullptr);
    // Removed after staging and before the tap, so the countdown itself meets the missing frames.
    // It must log the gap and still close the pop-up, or the game would stay paused for good.
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(MiniTipsLayer::kSheet);
    startPlay();
    EXPECT_EQ(tipsOf(game), nullptr);
    EXPECT_FALSE(game->isPaused());
    EXPECT_TRUE(logContains("MiniTipsLayer: countdown picture 3.png is missing"));
}

TEST_F(MiniGameFrameTest, TheTipTextAndVoiceOversFollowTheGame) {
    TestGame* game = stageGame(2);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(textOf("text_tips"), MiniTipsLayer::getTipText(2));
    EXPECT_EQ(findAs<engine::ui::Text>("text_tips")->getFontSize(), 28.f);
    clearAudio();
    step(0.45);  // the scale-ins end at 0.4 s; the first voice-over starts then
    EXPECT_EQ(audioFiles("playEffect"), (std::vector<std::string>{"Levels/VoiceOver/mini_sort_1.mp3"}));
    // The first voice-over starts at 0.4 s and the second about three seconds later. At 3.35 s
    // there must still be one sound, at 3.45 s the second has begun.
    step(2.9);
    EXPECT_EQ(audioFiles("playEffect").size(), 1u);
    step(0.1);
    EXPECT_EQ(audioFiles("playEffect").back(), "Levels/VoiceOver/mini_sort_2.mp3");
    tap(engine::Vec2(320.f, 300.f));  // stops the voice-over
    const std::vector<engine::AudioCall> calls = audioCalls();
    bool stopped = false;
    for (const engine::AudioCall& call : calls) stopped = stopped || call.op == "stopEffect";
    EXPECT_TRUE(stopped);
    // Long enough for the countdown and several seconds of play. The second voice-over is counted
    // by file name, because the countdown adds sounds of its own to the list.
    step(10.0);
    EXPECT_EQ(countEffect("Levels/VoiceOver/mini_sort_2.mp3"), 1);
}

TEST_F(MiniGameFrameTest, TheTipPopUpOfAnUnknownGameHasNoTip) {
    // Built without a game around it, since staging would clamp the index to the range 0 to 3.
    // Indexes past either end must give an empty text and no sound.
    MiniTipsLayer* tips = MiniTipsLayer::create(7);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(MiniTipsLayer::getTipText(7), "");
    EXPECT_EQ(MiniTipsLayer::getTipText(-1), "");
    tips->playSounds();
    EXPECT_TRUE(audioFiles("playEffect").empty());
}

TEST_F(MiniGameFrameTest, PauseStopsTheClockAndGoOnResumesAfterTheDrop) {
    TestGame* game = stageGame();
    ASSERT_NE(game, nullptr);
    startPlay();
    tapWidget("btn_pause");
    MiniPauseLayer* popup = childOf<MiniPauseLayer>(game);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), MiniGameLayer::POPUP_Z);
    EXPECT_TRUE(game->isPaused());
    const int ticks = game->m_ticks;

    // After 1.0 s the resume tap is refused; after 2.1 s in total the drop has ended and the
    // buttons work. Other tests wait the same 2.1 s before they use this pop-up.
    step(1.0);  // the drop is under way: the buttons do nothing
    tapWidget("btn_resume");
    EXPECT_NE(childOf<MiniPauseLayer>(game), nullptr);
    step(1.1);
    EXPECT_EQ(game->m_ticks, ticks);
    tap(engine::Vec2(20.f, 20.f));
    EXPECT_EQ(game->m_touches, 0) << "the pop-up swallows the touches";

    clearAudio();
    tapWidget("btn_resume");
    EXPECT_EQ(childOf<MiniPauseLayer>(game), nullptr);
    EXPECT_EQ(countEffect("Sounds/Public/pop_up_close.mp3"), 1);
    EXPECT_FALSE(game->isPaused());
    // The clock goes on from where it stopped, so two seconds add exactly two ticks to the count
    // taken at the pause.
    step(2.0);
    EXPECT_EQ(game->m_ticks, ticks + 2);
}

TEST_F(MiniGameFrameTest, ExitLeavesForTheChooserWithoutPaying) {
    TestGame* game = stageGame(1);
    ASSERT_NE(game, nullptr);
    startPlay();
    // High enough to earn gems and a best score if the game were finished, so the empty entries at
    // the end prove that an exit skips the bookkeeping.
    game->setScore(200);
    tapWidget("btn_pause");
    step(2.1);
    tapWidget("btn_exit");
    // The flag is set at the tap, before the scene change. The game is destroyed during the next
    // step, so it must not be used after that; the static counters report its end instead.
    EXPECT_TRUE(game->isLeaving());
    EXPECT_TRUE(analyticsLogged("vantor1.0_minigame-frogJump"));
    step(1.1);
    MiniGamesScene* chooser = runningChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getNewGems(), 0);
    EXPECT_EQ(TestGame::s_destroyedLeaving, 1);
    EXPECT_EQ(rawStored(StoredKeys::kGems), "");
    EXPECT_EQ(rawStored(StoredKeys::bestScoreKey(1)), "");
}

TEST_F(MiniGameFrameTest, RestartBuildsTheSameGameAnewAndTheOldOneUnloadsNothing) {
    TestGame* game = stageGame(3);
    ASSERT_NE(game, nullptr);
    startPlay();
    tapWidget("btn_pause");
    step(2.1);
    // Clears earlier entries, so the restart line that follows must come from this tap.
    clearLog();
    tapWidget("btn_restart");
    EXPECT_TRUE(logContains("action: restart label: vantor1.0_minigame-hitmice"));
    step(1.1);
    TestGame* fresh = runningGame();
    ASSERT_NE(fresh, nullptr);
    // The old game has been deleted by now, so its pointer may be compared but not followed.
    EXPECT_NE(fresh, game);
    EXPECT_EQ(MiniGameLayer::getCurrentGameIndex(), 3);
    EXPECT_EQ(TestGame::s_destroyed, 1);
    // The old game must end without the leaving mark, unlike after an exit, because the same game
    // goes on in a new scene.
    EXPECT_EQ(TestGame::s_destroyedLeaving, 0);
    EXPECT_TRUE(fresh->isPaused());
    ASSERT_NE(tipsOf(fresh), nullptr);
    // The new game's tip pop-up is the top cover, so its countdown can close it.
    startPlay();
    EXPECT_EQ(tipsOf(fresh), nullptr);
    EXPECT_FALSE(fresh->isPaused());
}

TEST_F(MiniGameFrameTest, ARestartThatCannotMakeTheGameGoesToTheChooser) {
    TestGame* game = stageGame(2);
    ASSERT_NE(game, nullptr);
    startPlay();
    // Cleared after staging, which refills the table. The running game is unaffected, but
    // resetGame can no longer build its successor and must fall back to the chooser instead of
    // staying stuck.
    MiniGameLayer::MINI_GAME_CREATOR_LIST[2] = nullptr;
    game->resetGame();
    EXPECT_TRUE(game->isLeaving());
    step(1.1);
    EXPECT_NE(runningChooser(), nullptr);
}

TEST_F(MiniGameFrameTest, ScoreParticlesFlyToTheScoreAndAreReused) {
    TestGame* game = stageGame();
    ASSERT_NE(game, nullptr);
    startPlay();
    // Staging and play add children too, so the holders are counted as a difference from here.
    const std::size_t before = game->getChildrenCount();
    game->playScoreParticle(engine::Vec2(100.f, 100.f));
    game->playScoreParticle(engine::Vec2(200.f, 100.f));
    EXPECT_EQ(game->getChildrenCount(), before + 2) << "a holder in flight is never reused";
    // The pointers stay usable through the whole test because holders remain children of the game
    // while they wait in the pool.
    std::vector<engine::Node*> holders;
    for (engine::Node* child : game->getChildren())
        if (child->getChildByName(MiniGameLayer::kParticleName)) holders.push_back(child);
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0]->getLocalZOrder(), MiniGameLayer::PARTICLE_Z);
    EXPECT_EQ(holders[0]->getPosition(), engine::Vec2(100.f, 100.f));

    // Longer than the flight, so both holders have arrived at the score text and gone back to the
    // pool with their particles stopped.
    step(0.6);
    const engine::Vec2 score = game->getScoreText()->getWorldPosition();
    EXPECT_NEAR(holders[0]->getPositionX(), score.x, 0.01f);
    EXPECT_NEAR(holders[0]->getPositionY(), score.y, 0.01f);
    EXPECT_EQ(game->pooledParticles(), 2u);
    auto* particle =
        dynamic_cast<engine::ParticleSystem*>(holders[0]->getChildByName(MiniGameLayer::kParticleName));
    ASSERT_NE(particle, nullptr);
    EXPECT_FALSE(particle->isActive());

    // The holder returned first is handed out first.
    game->playScoreParticle(engine::Vec2(50.f, 60.f));
    // An unchanged child count shows that a pooled holder was taken rather than a new one made.
    // The pool works first in, first out: holders[0] moves to the new spot, its particle starts
    // again, and one of the two stays behind.
    EXPECT_EQ(game->getChildrenCount(), before + 2);
    EXPECT_EQ(holders[0]->getPosition(), engine::Vec2(50.f, 60.f));
    EXPECT_TRUE(particle->isActive());
    EXPECT_EQ(game->pooledParticles(), 1u);
}

TEST_F(MiniGameFrameTest, BackgroundAndForegroundSendTheGameEventsWhileOnStage) {
    TestGame* game = stageGame(0);
    ASSERT_NE(game, nullptr);
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    // The log is searched by text, so older entries are cleared first to keep them from matching.
    clearLog();
    centre->postNotification(MiniGameLayer::kBackgroundNotification);
    EXPECT_TRUE(logContains("action: exit label: vantor1.0_minigame-superman"));
    centre->postNotification(MiniGameLayer::kForegroundNotification);
    EXPECT_TRUE(logContains("action: entry label: vantor1.0_minigame-superman"));
    EXPECT_TRUE(game->isPaused()) << "the frame does not pause or resume itself on these";

    // Leaving the stage has to end the subscription. The notification is then posted once more,
    // and no log entry may mention a mini-game.
    runEmptyScene();
    step(0.1);
    clearLog();
    centre->postNotification(MiniGameLayer::kBackgroundNotification);
    EXPECT_FALSE(logContains("minigame"));
}

TEST_F(MiniGameFrameTest, ASplashShowPausesTheMusicAndTheLayerButKeepsAGamePause) {
    TestGame* game = stageGame();
    ASSERT_NE(game, nullptr);
    startPlay();
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    clearAudio();
    centre->postNotification(MiniGameLayer::kSplashNotification, engine::BoolObject::create(true));
    // Taken after the splash begins; the two seconds that follow must add nothing, and two seconds
    // after its end must add exactly two ticks.
    const int ticks = game->m_ticks;
    step(2.0);
    EXPECT_EQ(game->m_ticks, ticks);
    centre->postNotification(MiniGameLayer::kSplashNotification, engine::BoolObject::create(false));
    step(2.0);
    EXPECT_EQ(game->m_ticks, ticks + 2);
    std::vector<std::string> ops;
    for (const engine::AudioCall& call : audioCalls()) ops.push_back(call.op);
    // The whole list is compared, so a second pause or resume of the music, or any other sound
    // call, would fail.
    EXPECT_EQ(ops, (std::vector<std::string>{"pauseMusic", "resumeMusic"}));

    centre->postNotification(MiniGameLayer::kSplashNotification, game);  // not a boolean: nothing
    // Two reasons to pause now overlap. The end of the splash may lift only its own, so the count
    // stays at ticks + 2 while the pause pop-up is open.
    tapWidget("btn_pause");
    centre->postNotification(MiniGameLayer::kSplashNotification, engine::BoolObject::create(true));
    centre->postNotification(MiniGameLayer::kSplashNotification, engine::BoolObject::create(false));
    step(2.0);
    EXPECT_EQ(game->m_ticks, ticks + 2) << "the pause pop-up still holds the game";
}

}  // namespace
