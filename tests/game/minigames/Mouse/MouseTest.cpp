/*
 * Plays the nine-hole game through simulated taps and time steps and checks spawning, scoring,
 * bombs, pause, payout and loading. Most tests go through startQuiet, which stops the spawn timer
 * and waits until the holes are idle, and then place occupants with send, so random draws cannot
 * disturb them. A hole runs from idle through appearing and waiting to disappearing and back to
 * idle, with a hit as a side branch; the step lengths are chosen to land inside one of these
 * states. Sounds, log lines and stored values persist between steps, so the tests clear or preset
 * them before the action they measure.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "minigames/Mouse/Mouse.h"
#include "engine/render/Label.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/support/GamesFixture.h"

using engine::Vec2;

namespace {

// The helpers that stage a game can return null, and they end no test themselves; the tests assert
// on the pointer before they use it.
class MouseTest : public games_test::GamesFixture {
protected:
    static constexpr int kIndex = 3;
    // Seconds an occupant's appear animation lasts (10 frames at 30 a second), with a frame spare.
    static constexpr double kAppear = 0.36;
    // A character or a bomb waits up for 1 s.
    static constexpr double kWait = 1.0;

    // Loading the animation here puts the game in the state the chooser would leave it in; the
    // last test removes the file again to see what happens without it.
    void SetUp() override {
        GamesFixture::SetUp();
        // The chooser loads the holes' animation before it starts this game.
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(Mouse::kAnimationFile));
    }

    Mouse* stageMouse() { return stage<Mouse>(kIndex); }
    // Staged and played up to the close of the tip pop-up; spawning stops so that the test
    // places the occupants itself.
    Mouse* startQuiet() {
        Mouse* game = stageMouse();
        if (!game) return nullptr;
        startPlay();
        // Must come after startPlay, because closing the tips is what sets the spawns going.
        game->unschedule(Mouse::kSpawnKey);
        // The first spawn came at once; let it go down again.
        step(kAppear + kWait + kAppear + 0.1);
        EXPECT_EQ(busyHoles(game), 0);
        return game;
    }
    static MouseHole* hole(Mouse* game, int i) { return game->getHoles().at(static_cast<std::size_t>(i)); }
    // Puts an occupant into the hole by hand. The animation names are built from who: "B" gives
    // B_appear, B_disappear and B_stun, while "bomb" has bomb_boom in place of a stun. setHole has
    // to come before appear, which plays the name just set.
    static void send(MouseHole* hole, const std::string& who) {
        if (who == "bomb")
            hole->setHole(MOUSE_HOLE_BOMB, "bomb_appear", "bomb_disappear", "bomb_boom");
        else
            hole->setHole(MOUSE_HOLE_CHARACTER, who + "_appear", who + "_disappear", who + "_stun");
        hole->appear();
    }
    static int busyHoles(Mouse* game) {
        int n = 0;
        // The comparison yields 0 or 1, so the sum counts holes in any state but idle, including
        // those whose occupant is hit or on its way down.
        for (MouseHole* h : game->getHoles()) n += h->getHoleState() != MouseHole::STATE_IDLE;
        return n;
    }
    // A point in the hit square of the hole, a little below its position.
    static Vec2 onHole(MouseHole* hole) { return hole->getPosition() + Vec2(0.f, -40.f); }
    // The outer getAnimation gives the hole's armature, the inner one the player that knows the
    // movement now running.
    static std::string movementOf(MouseHole* hole) {
        return hole->getAnimation()->getAnimation()->getCurrentMovementID();
    }
};

TEST_F(MouseTest, NineHolesInAGridWaitForTheTipsToClose) {
    Mouse* game = stageMouse();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(MiniGameLayer::getCurrentGameIndex(), kIndex);
    ASSERT_EQ(game->getHoles().size(), 9u);
    for (int i = 0; i < 9; ++i) {
        MouseHole* h = hole(game, i);
        // The column is i % 3 and the row i / 3, each shifted by one to centre the grid on (320,
        // 580). Hole 5 has column 2 and row 1, which gives (520, 580); hole 0 lies at (120, 380),
        // so row 0 is the one with the lowest y.
        EXPECT_EQ(h->getPosition(), Vec2(320.f + 200.f * (i % 3 - 1), 580.f + 200.f * (i / 3 - 1))) << i;
        EXPECT_FLOAT_EQ(h->getScale(), 0.7f);
        EXPECT_EQ(h->getLocalZOrder(), 50 + i);
        EXPECT_EQ(h->getHoleState(), MouseHole::STATE_IDLE);
        EXPECT_EQ(h->getHoleType(), MOUSE_HOLE_NONE);
        EXPECT_EQ(movementOf(h), MouseHole::kIdleMovement);
    }
    // Three seconds with the tips still open would be enough for several spawns and clock ticks,
    // yet neither may happen.
    step(3.0);
    EXPECT_FALSE(game->isStarted());
    EXPECT_EQ(busyHoles(game), 0);
    EXPECT_EQ(textOf("text_timer"), "00:45");

    startPlay();
    ASSERT_TRUE(game->isStarted());
    // One spawn at once, then one every half second (none has left yet: each stays over 1 s).
    EXPECT_EQ(busyHoles(game), 1);
    // Spawns at 0, 0.5 and 1.0 s make three busy holes. The first occupant needs its appear time
    // plus a full second before it even starts down, so none is missing from the count.
    step(1.0);
    EXPECT_EQ(busyHoles(game), 3);
    step(1.0);
    EXPECT_EQ(textOf("text_timer"), "00:43");
}

TEST_F(MouseTest, AnOccupantAppearsWaitsASecondAndGoesDown) {
    Mouse* game = startQuiet();
    ASSERT_NE(game, nullptr);
    MouseHole* h = hole(game, 4);
    ASSERT_EQ(h->getHoleState(), MouseHole::STATE_IDLE);
    send(h, "B");
    EXPECT_EQ(h->getHoleState(), MouseHole::STATE_APPEARING);
    EXPECT_EQ(h->getHoleType(), MOUSE_HOLE_CHARACTER);
    EXPECT_EQ(movementOf(h), "B_appear");
    step(kAppear);
    EXPECT_EQ(h->getHoleState(), MouseHole::STATE_WAITING);
    // Stops 0.1 s short of the end of the wait; the next step of 0.15 s passes it by 0.05 s. The
    // two checks together pin the wait to about one second.
    step(kWait - 0.1);
    EXPECT_EQ(h->getHoleState(), MouseHole::STATE_WAITING);
    step(0.15);
    EXPECT_EQ(h->getHoleState(), MouseHole::STATE_DISAPPEARING);
    EXPECT_EQ(movementOf(h), "B_disappear");
    step(kAppear);
    EXPECT_EQ(h->getHoleState(), MouseHole::STATE_IDLE);
    EXPECT_EQ(movementOf(h), MouseHole::kIdleMovement);
    EXPECT_EQ(h->getHoleType(), MOUSE_HOLE_CHARACTER) << "the type stays with the last occupant";

    // Steps without an animation name do nothing.
    MouseHole* empty = MouseHole::create(Mouse::kAnimation, "", "", "");
    ASSERT_NE(empty, nullptr);
    // With empty names these calls must leave the state alone, since no animation would run whose
    // end could bring the hole back to idle.
    empty->appear();
    empty->onhit();
    empty->changeHoleDisappear();
    EXPECT_EQ(empty->getHoleState(), MouseHole::STATE_IDLE);
}

TEST_F(MouseTest, HittingACharacterScoresOnceShowsTheHammerAndTheLabel) {
    Mouse* game = startQuiet();
    ASSERT_NE(game, nullptr);
    MouseHole* h = hole(game, 2);
    send(h, "A");
    step(0.1);  // still appearing
    clearAudio();
    // A character can be hit from the moment it starts to appear, not just while it waits.
    tap(onHole(h));
    EXPECT_EQ(game->getScore(), 5);
    EXPECT_EQ(textOf("text_score"), "5");
    EXPECT_EQ(h->getHoleState(), MouseHole::STATE_HIT);
    EXPECT_EQ(movementOf(h), "A_stun");
    EXPECT_EQ(countCalls("playEffect", Mouse::kHitSound), 1);

    engine::Armature* hammer = game->getHammer();
    ASSERT_NE(hammer, nullptr);
    EXPECT_TRUE(hammer->isVisible());
    EXPECT_EQ(hammer->getPosition(), h->getPosition() + Vec2(50.f, 0.f));
    EXPECT_FLOAT_EQ(hammer->getScale(), 0.8f);
    EXPECT_EQ(hammer->getLocalZOrder(), 200);
    EXPECT_EQ(hammer->getAnimation()->getCurrentMovementID(), Mouse::kHammerMovement);

    engine::Label* label = game->getScoreLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "+5");
    EXPECT_EQ(label->getPosition(), h->getPosition());

    // Tapped again during its hit: hammer and drum only.
    step(0.1);
    tap(onHole(h));
    EXPECT_EQ(game->getScore(), 5);
    EXPECT_EQ(countCalls("playEffect", Mouse::kHitSound), 2);

    // By now 0.7 s have passed since the first hit and 0.6 s since the second tap. That covers the
    // 0.5 s stun, the second hammer strike and the label's rise of 100 points with its fade.
    step(0.6);
    EXPECT_FALSE(hammer->isVisible()) << "the hammer hides when its strike ends";
    EXPECT_EQ(h->getHoleState(), MouseHole::STATE_IDLE);
    EXPECT_EQ(label->getPosition(), h->getPosition() + Vec2(0.f, 100.f));
    EXPECT_EQ(label->getOpacity(), 0);
}

TEST_F(MouseTest, AHitLeavesTheHolesPendingSecondRunning) {
    Mouse* game = startQuiet();
    ASSERT_NE(game, nullptr);
    // Hit late in the wait: the second runs out during the stun and cuts it short.
    MouseHole* late = hole(game, 0);
    send(late, "C");
    step(kAppear);
    ASSERT_EQ(late->getHoleState(), MouseHole::STATE_WAITING);
    // Uses up 0.7 s of the one-second wait. The 0.35 s after the tap bring it to 1.05 s, past the
    // end of the wait but still inside the 0.5 s stun.
    step(0.7);
    ASSERT_EQ(late->getHoleState(), MouseHole::STATE_WAITING);
    tap(onHole(late));
    ASSERT_EQ(late->getHoleState(), MouseHole::STATE_HIT);
    EXPECT_EQ(game->getScore(), 5);
    step(0.35);  // the stun alone would last 0.5 s
    EXPECT_EQ(late->getHoleState(), MouseHole::STATE_DISAPPEARING);
    EXPECT_EQ(movementOf(late), "C_disappear");

    // Hit at once: the stun ends, a new occupant comes up and the old second sends it away early.
    MouseHole* h = hole(game, 4);
    send(h, "A");
    step(kAppear);
    ASSERT_EQ(h->getHoleState(), MouseHole::STATE_WAITING);
    tap(onHole(h));
    ASSERT_EQ(h->getHoleState(), MouseHole::STATE_HIT);
    step(0.55);
    ASSERT_EQ(h->getHoleState(), MouseHole::STATE_IDLE);
    // The timer that the first occupant started is still running, with about 0.45 s left. The new
    // one needs roughly a third of a second to come up, so it gets only a moment of waiting before
    // it is sent down.
    send(h, "B");
    step(0.2);
    EXPECT_EQ(h->getHoleState(), MouseHole::STATE_APPEARING);
    step(0.3);  // one second since the first occupant began to wait
    EXPECT_EQ(h->getHoleState(), MouseHole::STATE_DISAPPEARING);
    EXPECT_EQ(movementOf(h), "B_disappear");
    // The two hits in this test are worth 5 each; being sent away early changes nothing in the
    // score.
    EXPECT_EQ(game->getScore(), 10);
}

TEST_F(MouseTest, TapsOnAnEmptyHoleOrBetweenHolesDoNothing) {
    Mouse* game = startQuiet();
    ASSERT_NE(game, nullptr);
    clearAudio();
    // Between the squares of holes 0 and 1 (x 200..240 lies outside both).
    tap(Vec2(220.f, 380.f));
    EXPECT_EQ(game->getHammer(), nullptr);
    // Just outside the square of a hole that never had an occupant, above it, and just inside
    // at its corner.
    MouseHole* h = nullptr;
    // startQuiet let a single spawn through, so at least eight holes still have the type NONE.
    // Type is the right thing to test, because an idle hole that was used before keeps its last
    // type.
    for (MouseHole* candidate : game->getHoles())
        if (!h && candidate->getHoleType() == MOUSE_HOLE_NONE) h = candidate;
    ASSERT_NE(h, nullptr);
    // The hit square reaches 80 to either side of the hole's position, 40 above it and 120 below,
    // which is why onHole aims 40 below. An offset of 41 upwards misses it by one point, and the
    // square of the hole above, 200 higher, begins only at 80. The offset (-79, -119) lies one
    // point inside the lower left corner.
    tap(h->getPosition() + Vec2(0.f, 41.f));
    EXPECT_EQ(game->getHammer(), nullptr);
    tap(h->getPosition() + Vec2(-79.f, -119.f));
    ASSERT_NE(game->getHammer(), nullptr) << "a hole that never had an occupant still shows the hammer";
    EXPECT_TRUE(game->getHammer()->isVisible());
    EXPECT_TRUE(audioFiles("playEffect").empty());
    EXPECT_EQ(game->getScore(), 0);
}

TEST_F(MouseTest, ABombThatIsUpEndsTheGameAndThePopUpFollowsTwoSecondsLater) {
    // A stored balance of 1 tells "nothing was added" apart from a value that was never written or
    // was reset to 0.
    setIntEncoded(StoredKeys::kGems, 1);
    Mouse* game = startQuiet();
    ASSERT_NE(game, nullptr);
    MouseHole* character = hole(game, 3);
    send(character, "A");
    step(kAppear);
    // This hit supplies the 5 points that the best score must show after the bomb.
    tap(onHole(character));
    step(0.6);
    MouseHole* h = hole(game, 5);
    send(h, "bomb");
    // After 0.1 s the bomb is still appearing, which already counts as up.
    step(0.1);
    clearAudio();
    tap(onHole(h));
    EXPECT_EQ(countCalls("playEffect", Mouse::kBombSound), 1);
    EXPECT_EQ(movementOf(h), "bomb_boom");
    EXPECT_TRUE(game->isFinished());
    EXPECT_FALSE(game->isStarted());
    EXPECT_FALSE(game->hasTouchListener());
    // The best score is in storage right after the tap, before the pop-up exists.
    EXPECT_EQ(storedInt(StoredKeys::bestScoreKey(kIndex)), 5);
    EXPECT_EQ(storedInt(StoredKeys::kGems), 1) << "5 points earn no gems";
    EXPECT_EQ(childOf<MiniFinishLayer>(game), nullptr);
    // The steps of 1.9 s and 0.15 s bracket the two-second delay: no pop-up at 1.9 s, one at 2.05
    // s.
    step(1.9);
    EXPECT_EQ(childOf<MiniFinishLayer>(game), nullptr);
    step(0.15);
    EXPECT_NE(childOf<MiniFinishLayer>(game), nullptr);
    EXPECT_EQ(countCalls("playEffect", MiniGameLayer::kGameOverSound), 1);
    EXPECT_EQ(busyHoles(game), 0) << "nothing spawns after the end";
}

TEST_F(MouseTest, ABombThatIsDownOnlySoundsAndTheGameGoesOn) {
    Mouse* game = startQuiet();
    ASSERT_NE(game, nullptr);
    MouseHole* h = hole(game, 7);
    send(h, "bomb");
    // 0.05 s past the end of the wait the bomb is on its way down. The first tap meets it in that
    // state, the second after the hole has gone idle; both play the bomb sound and neither ends
    // the game.
    step(kAppear + kWait + 0.05);
    ASSERT_EQ(h->getHoleState(), MouseHole::STATE_DISAPPEARING);
    clearAudio();
    tap(onHole(h));
    step(kAppear);
    ASSERT_EQ(h->getHoleState(), MouseHole::STATE_IDLE);
    tap(onHole(h));
    EXPECT_EQ(countCalls("playEffect", Mouse::kBombSound), 2);
    EXPECT_TRUE(game->getHammer()->isVisible());
    EXPECT_FALSE(game->isFinished());
    EXPECT_TRUE(game->hasTouchListener());
}

TEST_F(MouseTest, ASpawnTickWithEveryHoleBusyAddsNothing) {
    Mouse* game = startQuiet();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 9; ++i)
        if (hole(game, i)->getHoleState() == MouseHole::STATE_IDLE) send(hole(game, i), "B");
    std::map<MouseHole*, std::string> before;
    for (MouseHole* h : game->getHoles()) before[h] = h->getAppearName();
    // Called by hand, because startQuiet took the spawn off the schedule. A spawn into a busy hole
    // would show up as a changed appear name.
    game->generateGears(0.5f);
    for (MouseHole* h : game->getHoles()) EXPECT_EQ(h->getAppearName(), before[h]);
    // One hole free again: the spawn finds it wherever the search starts.
    step(kAppear + kWait + kAppear + 0.1);
    ASSERT_EQ(busyHoles(game), 0);
    // Holes 0 to 7 are filled and hole 8 is left, so whatever position the search begins at, it
    // has to end there.
    for (int i = 0; i < 8; ++i) send(hole(game, i), "C");
    game->generateGears(0.5f);
    EXPECT_EQ(hole(game, 8)->getHoleState(), MouseHole::STATE_APPEARING);
}

TEST_F(MouseTest, AboutFourSpawnsInTenAreBombs) {
    // Of 4000 draws about 1600 should be bombs, and the bounds allow from 1401 to 1799. The
    // standard deviation at 40 percent is about 31, so chance alone practically never leaves that
    // band.
    std::map<std::string, int> seen;
    int bombs = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        const Mouse::Occupant o = Mouse::drawOccupant();
        ++seen[o.appear];
        if (o.type == MOUSE_HOLE_BOMB) {
            ++bombs;
            EXPECT_EQ(o.hit, "bomb_boom");
        } else {
            EXPECT_EQ(o.type, MOUSE_HOLE_CHARACTER);
            // The characters' names are one letter long, so the first letter of "A_appear" is
            // enough to build the two other names that must go with it.
            const std::string who = o.appear.substr(0, 1);
            EXPECT_EQ(o.disappear, who + "_disappear");
            EXPECT_EQ(o.hit, who + "_stun");
        }
    }
    EXPECT_GT(bombs, draws * 35 / 100);
    EXPECT_LT(bombs, draws * 45 / 100);
    for (const char* name : {"A_appear", "B_appear", "C_appear", "bomb_appear"})
        EXPECT_GT(seen[name], 0) << name;
    // Rules out a fifth kind of occupant. A name that was never drawn would be inserted by
    // seen[name] in the loop above, but with a count of 0, which the loop reports.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(MouseTest, TheLabelStartsOverFromEachHitHoleAtFullOpacity) {
    Mouse* game = startQuiet();
    ASSERT_NE(game, nullptr);
    MouseHole* first = hole(game, 0);
    MouseHole* second = hole(game, 8);
    send(first, "A");
    send(second, "B");
    step(kAppear);
    tap(onHole(first));
    // The label of the first hit is still rising and fading here. The second hit has to move it to
    // the new hole and restore its opacity, and 0.6 s later it must have risen exactly 100 from
    // there, with nothing left over from the first run.
    step(0.3);
    tap(onHole(second));
    engine::Label* label = game->getScoreLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_EQ(label->getPosition(), second->getPosition());
    step(0.6);
    EXPECT_EQ(label->getPosition(), second->getPosition() + Vec2(0.f, 100.f));
    EXPECT_EQ(game->getScore(), 10);
}

TEST_F(MouseTest, PauseStopsSpawnsClockAndTaps) {
    Mouse* game = stageMouse();
    ASSERT_NE(game, nullptr);
    startPlay();
    pressPause();
    // What was up when the pause opened has gone down by now; nothing new comes up.
    step(2.5);
    EXPECT_EQ(busyHoles(game), 0);
    const std::string shown = textOf("text_timer");
    step(2.0);
    EXPECT_EQ(textOf("text_timer"), shown);
    // As nothing spawns now, the occupant is placed by hand; the tap on it would score 5 if taps
    // still reached the game.
    send(hole(game, 4), "A");
    tap(onHole(hole(game, 4)));
    EXPECT_EQ(game->getScore(), 0);
}

TEST_F(MouseTest, PlayedByTapsToTheEndItPaysGemsAndKeepsTheBestScore) {
    // A stored best of 20 is lower than any score this test accepts, so the game has to overwrite
    // it.
    setIntEncoded(StoredKeys::bestScoreKey(kIndex), 20);
    Mouse* game = stageMouse();
    ASSERT_NE(game, nullptr);
    startPlay();
    // Tap every character that is up, never a bomb, every fifth of a second.
    bool screenshot = false;
    // Frames are counted at 60 a second: 12 frames match the 0.2 s step at the end of the loop,
    // and the limit of 3000 is 50 s, a little more than the 45 s clock. The limit ends the loop if
    // the game never finishes.
    for (int frame = 0; frame < 60 * 50 && !game->isFinished(); frame += 12) {
        std::vector<MouseHole*> up;
        for (MouseHole* h : game->getHoles()) {
            const int state = h->getHoleState();
            // The type alone is not enough, since it stays with the last occupant after the hole
            // has emptied; the state says whether that occupant is up.
            if (h->getHoleType() == MOUSE_HOLE_CHARACTER &&
                (state == MouseHole::STATE_APPEARING || state == MouseHole::STATE_WAITING))
                up.push_back(h);
        }
        if (!screenshot && now() > 10.0 && !up.empty() && busyHoles(game) >= 3) {
            saveScreenshot("holes_game.png");
            screenshot = true;
        }
        for (MouseHole* h : up) tap(onHole(h));
        step(0.2);
    }
    ASSERT_TRUE(game->isFinished());
    EXPECT_TRUE(screenshot);
    EXPECT_EQ(textOf("text_timer"), "00:00");
    EXPECT_NE(childOf<MiniFinishLayer>(game), nullptr) << "time over opens the pop-up at once";
    const int score = game->getScore();
    EXPECT_GT(score, 100);
    // Two gems for each full 30 points. The division comes first and truncates, so a score of 145
    // gives 145 / 30 = 4 and pays 8 gems.
    EXPECT_EQ(storedInt(StoredKeys::kGems), (score / 30) * 2);
    EXPECT_EQ(game->getCurrency(), (score / 30) * 2);
    EXPECT_EQ(storedInt(StoredKeys::bestScoreKey(kIndex)), score);
    step(2.1);
    tapWidget("btn_ok");
    step(1.2);
    ASSERT_NE(runningChooser(), nullptr);
    EXPECT_EQ(runningChooser()->getNewGems(), (score / 30) * 2);
}

TEST_F(MouseTest, WithoutItsAnimationLoadedTheGameLoadsItAndABrokenFileLeavesItUnmade) {
    // Takes away what SetUp loaded, so the game has to load the file itself and logs that it did.
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(Mouse::kAnimationFile);
    Mouse* game = stageMouse();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getHoles().size(), 9u);
    EXPECT_TRUE(logContains("was not loaded before the game"));

    // The first half of the test loaded the file again; unless it is removed once more, the game
    // would find it and never read the broken one.
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(Mouse::kAnimationFile);
    shadowWith("broken");
    // Clearing the log makes sure that the message checked below comes from this attempt.
    clearLog();
    EXPECT_EQ(MiniGameLayer::createScene(kIndex), nullptr);
    EXPECT_TRUE(logContains("Mouse: MiniGames/Mouse/Whac_A_Mole/Whac_A_Mole.ExportJson could not be loaded"));
}

}  // namespace
