/*
 * Drives the SuperMan mini-game with simulated taps and stepped time, and checks hero, sky,
 * obstacles, clock, score, stored gems and pop-up. The fixture stages either the real game or a
 * subclass whose obstacle generator merely counts its calls, so a test can lay one chosen obstacle
 * on the hero and know what he will meet. A staged game waits paused behind its tips until
 * startPlay, and from there a test moves time on by frames or seconds. Hits are found by the
 * physics world, so their effects are read after a step, not right after an obstacle is placed.
 */
#include "minigames/SuperMan/SuperMan.h"

#include <tuple>

#include "tests/support/GamesAFixture.h"
#include "minigames/MiniGamesScene.h"
#include "app/StoredKeys.h"
#include "engine/events/BoolObject.h"
#include "engine/events/NotificationCenter.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "libs/VisibleRect.h"

namespace games_a_test {
namespace {

constexpr int kIndex = 0;
const engine::Vec2 kTapPoint(320.f, 300.f);

// The real game without random obstacles: the test places the ones it needs.
class QuietSuperMan : public SuperMan {
public:
    // Nothing appears by itself, and the count shows how often the game's schedule fired.
    void generateGears(float) override { ++m_gearCalls; }
    void setTimeLeft(int seconds) { m_iGameTime = seconds; }
    int m_gearCalls = 0;
};

class SuperManTest : public GamesAFixture {
protected:
    void SetUp() override {
        GamesAFixture::SetUp();
        // The chooser loads the hero's file before a game starts.
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(SuperMan::kArmatureFile));
    }

    SuperMan* stageReal() { return stage<SuperMan>(kIndex); }
    // Swaps the list entry before staging, so that the quiet subclass is built by the same route
    // as the real game.
    QuietSuperMan* stageQuiet() {
        MiniGameLayer::MINI_GAME_CREATOR_LIST[kIndex] = []() -> MiniGameLayer* {
            return createGame<QuietSuperMan>();
        };
        return stage<QuietSuperMan>(kIndex);
    }
    // Returns null without starting play when staging failed, so callers assert on the result
    // before they use it.
    QuietSuperMan* playQuiet() {
        QuietSuperMan* game = stageQuiet();
        if (game) startPlay();
        return game;
    }

    // Keeps the hero up: a tap every half second (each climbs about 15 points).
    void fly(double seconds, SuperMan* game) {
        // Taps first and steps afterwards, so the time flown is rounded up to half seconds:
        // fly(2.25) taps at 0, 0.5, 1, 1.5 and 2 and runs 2.5 seconds. A tap sets a speed of 280
        // against a gravity of 1000, hence the climb of 280 * 0.5 - 500 * 0.25 = 15 points. The
        // loop also stops when the game is finished, so a generous limit does no harm.
        for (double t = 0; t < seconds && !game->isFinished(); t += 0.5) {
            tap(kTapPoint);
            step(0.5);
        }
    }

    // An obstacle of that kind laid on the hero.
    static engine::Node* gearOnHero(SuperMan* game, int gearIndex) {
        // The height passed here is provisional, since the obstacle is moved onto the hero at
        // once. The hit is noticed by the physics step, which is why callers run two frames before
        // they look at its effects.
        engine::Node* gear = game->addGear(gearIndex, 480.f);
        if (gear) gear->setPosition(game->getHero()->getPosition());
        return gear;
    }

    // Gives null both for a missing node and for a node without a body, so one assertion in the
    // caller covers either case.
    static engine::PhysicsBody* bodyOf(const std::string& name, engine::Node* root) {
        engine::Node* node = root->findByName(name);
        return node ? node->getPhysicsBody() : nullptr;
    }
};

TEST_F(SuperManTest, BuiltPausedBehindTheTipsWithSkyHeroAndWalls) {
    SuperMan* game = stageReal();
    ASSERT_NE(game, nullptr);
    engine::PhysicsWorld* world = runningScene()->getPhysicsWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getGravity(), engine::Vec2(0.f, -1000.f));
    EXPECT_TRUE(game->isPaused());
    EXPECT_FALSE(game->isPlaying());
    EXPECT_NE(tipsOf(game), nullptr);

    EXPECT_EQ(game->getBackgroundA()->getPosition(), engine::Vec2(320.f, 480.f));
    // One point less than a full width, so the two pictures overlap slightly and leave no gap at
    // the seam.
    EXPECT_EQ(game->getBackgroundB()->getPosition(),
              engine::Vec2(320.f + game->getBackgroundA()->getContentSize().width - 1.f, 480.f));

    engine::Armature* hero = game->getHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getPosition(), VisibleRect::left() + engine::Vec2(hero->getContentSize().width, 0.f));
    engine::PhysicsBody* body = hero->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isDynamic());
    EXPECT_FALSE(body->isGravityEnabled());
    // The masks are bit sets. The collision mask 6 is 2 + 4, which holds the ceiling's 2 but not
    // the ground's 32, so the ceiling blocks the hero while the ground is only reported. The
    // contact mask 62 is 2 + 4 + 8 + 16 + 32 and takes in both.
    EXPECT_EQ(body->getCategoryBitmask(), 1);
    EXPECT_EQ(body->getCollisionBitmask(), 6);
    EXPECT_EQ(body->getContactTestBitmask(), 62);
    EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), SuperMan::kFlying);

    engine::PhysicsBody* ceiling = bodyOf("SuperMan::ceiling", game);
    engine::PhysicsBody* ground = bodyOf("SuperMan::ground", game);
    ASSERT_NE(ceiling, nullptr);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ceiling->getNode()->getPosition(), VisibleRect::top());
    EXPECT_EQ(ground->getNode()->getPosition(), VisibleRect::bottom());
    EXPECT_FALSE(ceiling->isDynamic());
    EXPECT_FALSE(ground->isDynamic());
    EXPECT_EQ(ceiling->getCategoryBitmask(), 2);
    EXPECT_EQ(ceiling->getCollisionBitmask(), 1);
    EXPECT_EQ(ground->getCategoryBitmask(), 32);
    EXPECT_EQ(ground->getContactTestBitmask(), 1);

    // Behind the tips nothing moves.
    const engine::Vec2 heroAt = hero->getPosition();
    step(2.0);
    EXPECT_EQ(hero->getPosition(), heroAt);
    EXPECT_EQ(game->getBackgroundA()->getPositionX(), 320.f);
    EXPECT_TRUE(game->getGears().empty());
    EXPECT_EQ(game->getTimeLeft(), 45);
}

TEST_F(SuperManTest, TheCountdownStartsPlayWithGravityAndAnObstacleEvery0_75s) {
    QuietSuperMan* game = stageQuiet();
    ASSERT_NE(game, nullptr);
    startPlay();
    EXPECT_TRUE(game->isPlaying());
    EXPECT_FALSE(game->isPaused());
    EXPECT_TRUE(game->getHero()->getPhysicsBody()->isGravityEnabled());
    EXPECT_EQ(game->m_gearCalls, 1) << "the first comes at once";
    step(0.75);
    EXPECT_EQ(game->m_gearCalls, 2);
    // The calls are due at 0, 0.75, 1.5, 2.25 and 3 seconds of play. The step above reached 0.75
    // and this flight runs 2.5 more, so the total of 3.25 lies past the fifth call and short of
    // the sixth at 3.75. Flying instead of merely stepping keeps the hero off the ground, which
    // would end the game.
    fly(2.25, game);
    EXPECT_EQ(game->m_gearCalls, 5);
}

TEST_F(SuperManTest, ObstaclesWalkTheBandsAndEnterRightOfTheScreen) {
    SuperMan* game = stageReal();
    ASSERT_NE(game, nullptr);
    startPlay();
    ASSERT_FALSE(game->getGears().empty());
    // The band index is static and outlives a single game, so the value expected here depends on
    // the real generator not having run earlier in the process.
    EXPECT_EQ(SuperMan::s_iLaneIndex, 1) << "a fresh process starts in band 1";

    const float laneHeight = VisibleRect::visibleSize().height / 4.f;
    const float top = VisibleRect::top().y;
    // The index bounces between the outer bands: up to 3, back down to 0 and up again, with no
    // jump from 3 to 0. The list goes on from band 1, which the obstacle made at the start of play
    // already took.
    const int expectedLanes[] = {2, 3, 2, 1, 0, 1, 2, 3, 2};
    for (int lane : expectedLanes) {
        const std::size_t before = game->getGears().size();
        game->generateGears(0.f);
        EXPECT_EQ(SuperMan::s_iLaneIndex, lane);
        ASSERT_EQ(game->getGears().size(), before + 1);
        engine::Node* gear = game->getGears().back();
        EXPECT_EQ(gear->getPositionX(), VisibleRect::right().x + 150.f);
        const float h = gear->getContentSize().height;
        // A band is a quarter of the view, narrowed so that the obstacle stays at least its own
        // height h below the top and above zero. For a view 960 high starting at 0 and h = 100,
        // band 3 runs from 720 to 860 instead of 960, and band 0 from 100 to 240.
        const float low = std::max(std::min(lane * laneHeight, top - h), h);
        const float high = std::max(std::min((lane + 1) * laneHeight, top - h), h);
        EXPECT_GE(gear->getPositionY(), low) << lane;
        EXPECT_LE(gear->getPositionY(), high) << lane;
        ASSERT_NE(gear->getPhysicsBody(), nullptr);
        EXPECT_FALSE(gear->getPhysicsBody()->isDynamic());
        EXPECT_EQ(gear->getPhysicsBody()->getContactTestBitmask(), 1);
    }
}

TEST(SuperManGears, TheDrawPicksPlanesBirdsOrBells) {
    struct Case {
        double g;
        int k;
        int index;
    };
    const Case cases[] = {
        {-1.0, 0, 6}, {1.19, 2, 8}, {1.2, 0, 3},  {3.0, 1, 4}, {3.79, 2, 5}, {3.8, 1, 0},
        {4.29, 0, 0}, {4.3, 2, 1},  {4.79, 0, 1}, {4.8, 1, 2}, {7.0, 0, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(SuperMan::gearIndexFor(c.g, c.k), c.index) << c.g << " " << c.k;
}

TEST_F(SuperManTest, ATapReplacesTheSpeedWithAnUpwardOne) {
    QuietSuperMan* game = playQuiet();
    ASSERT_NE(game, nullptr);
    engine::PhysicsBody* body = game->getHero()->getPhysicsBody();
    // A fast fall makes the difference visible: adding 280 to -600 would leave -320, while
    // replacing it gives 280.
    body->setVelocity(engine::Vec2(0.f, -600.f));
    tap(kTapPoint);
    EXPECT_EQ(body->getVelocity(), engine::Vec2(0.f, 280.f));
    tap(kTapPoint);
    EXPECT_EQ(body->getVelocity(), engine::Vec2(0.f, 280.f)) << "taps do not add up";
}

TEST_F(SuperManTest, PlayedByTapsWithoutObstaclesItLasts45SecondsAndPays40Gems) {
    QuietSuperMan* game = playQuiet();
    ASSERT_NE(game, nullptr);
    fly(50.0, game);
    ASSERT_TRUE(game->isFinished());
    EXPECT_EQ(game->getSecondsFlown(), 45);
    // The score is 4.5 points per second flown, cut to a whole number: 45 * 4.5 = 202.5 becomes
    // 202.
    EXPECT_EQ(game->getScore(), 202);
    EXPECT_EQ(textOf("text_timer"), "00:00");
    EXPECT_EQ(textOf("text_score"), "202");
    EXPECT_EQ(storedInt(StoredKeys::kGems), 40);
    EXPECT_EQ(storedInt(StoredKeys::bestScoreKey(kIndex)), 202);
    EXPECT_NE(finishPopup(), nullptr);
    EXPECT_EQ(countEffect(MiniGameLayer::kGameOverSound), 1);
    EXPECT_FALSE(game->hasTouchListener());
    EXPECT_FALSE(game->hasContactListener());

    // After the end the hero stays where he was.
    const engine::Vec2 heroAt = game->getHero()->getPosition();
    step(2.0);
    EXPECT_EQ(game->getHero()->getPosition(), heroAt);
    EXPECT_EQ(game->getScore(), 202);
}

class SuperManBellTest : public SuperManTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SuperManBellTest, ABellAddsItsSecondsAndLeaves) {
    const int gearIndex = GetParam().first;
    const int seconds = GetParam().second;
    QuietSuperMan* game = playQuiet();
    ASSERT_NE(game, nullptr);
    // The game drops the bell when it is taken. The test holds a reference of its own, so that the
    // node can still be asked for its parent afterwards.
    engine::RefPtr<engine::Node> bell(gearOnHero(game, gearIndex));
    ASSERT_NE(bell.get(), nullptr);
    EXPECT_EQ(bell->getName(), SuperMan::GEARS_LIST[static_cast<std::size_t>(gearIndex)]);
    stepFrames(2);
    EXPECT_EQ(game->getTimeLeft(), 45 + seconds);
    EXPECT_EQ(textOf("text_timer"), TimeFormat(static_cast<unsigned>(45 + seconds)));
    EXPECT_EQ(bell->getParent(), nullptr);
    ASSERT_NE(game->getPlusLabel(), nullptr);
    EXPECT_EQ(game->getPlusLabel()->getString(), "+" + std::to_string(seconds));
    EXPECT_EQ(countEffect(SuperMan::kClockSound), 1);
    EXPECT_FALSE(game->isFinished());

    // Extra time lets the score grow beyond 45 seconds' worth.
    fly(47.0 + seconds, game);
    EXPECT_TRUE(game->isFinished());
    EXPECT_EQ(game->getSecondsFlown(), 45 + seconds);
    // The cut matters for the two-second bell: 47 * 4.5 = 211.5 becomes 211, while the others give
    // 216 and 225. The flight above may last two seconds longer than the clock holds, so time runs
    // out within it.
    EXPECT_EQ(game->getScore(), static_cast<int>((45 + seconds) * 4.5f));
}

INSTANTIATE_TEST_SUITE_P(Bells, SuperManBellTest,
                         ::testing::Values(std::make_pair(0, 2), std::make_pair(1, 3), std::make_pair(2, 5)));

TEST_F(SuperManTest, ABirdCostsThreeSecondsAndShakesTheHero) {
    QuietSuperMan* game = playQuiet();
    ASSERT_NE(game, nullptr);
    engine::RefPtr<engine::Node> bird(gearOnHero(game, 4));
    ASSERT_NE(bird.get(), nullptr);
    stepFrames(2);
    EXPECT_EQ(game->getTimeLeft(), 42);
    EXPECT_EQ(bird->getParent(), nullptr);
    ASSERT_NE(game->getMinusLabel(), nullptr);
    EXPECT_EQ(game->getMinusLabel()->getString(), "-3");
    EXPECT_EQ(countEffect(SuperMan::kBirdSound), 1);
    EXPECT_EQ(game->getHero()->getAnimation()->getCurrentMovementID(), SuperMan::kBirdHit);
    fly(1.0, game);
    EXPECT_EQ(game->getHero()->getAnimation()->getCurrentMovementID(), SuperMan::kFlying);

    // A second bird reuses the label.
    engine::Label* label = game->getMinusLabel();
    // The label has had a second to fade since the first hit. The same pointer with a high opacity
    // two frames after this one shows that it was reused and its fade started again.
    gearOnHero(game, 3);
    stepFrames(2);
    EXPECT_EQ(game->getMinusLabel(), label);
    EXPECT_GT(label->getOpacity(), 200) << "faded out before, shown afresh";
}

TEST_F(SuperManTest, ABirdWithThreeSecondsOrLessLeftShowsZeroAndTheNextTickEnds) {
    QuietSuperMan* game = playQuiet();
    ASSERT_NE(game, nullptr);
    // With 2 seconds left, a cost of 3 would give -1; the game stops at 0 instead. The one-second
    // flight further down is long enough to reach the next clock tick, which then ends the game.
    game->setTimeLeft(2);
    gearOnHero(game, 5);
    stepFrames(2);
    EXPECT_EQ(game->getTimeLeft(), 0);
    EXPECT_EQ(textOf("text_timer"), "00:00");
    EXPECT_FALSE(game->isFinished()) << "the end waits for the tick";
    fly(1.0, game);
    EXPECT_TRUE(game->isFinished());
    EXPECT_NE(finishPopup(), nullptr);
}

TEST_F(SuperManTest, APlaneEndsTheGameAtOnceAndThePopupWaitsForTheCrash) {
    QuietSuperMan* game = playQuiet();
    ASSERT_NE(game, nullptr);
    fly(5.0, game);
    const int score = game->getScore();
    ASSERT_EQ(score, 22);
    gearOnHero(game, 7);
    stepFrames(2);
    EXPECT_TRUE(game->isFinished());
    EXPECT_FALSE(game->isPlaying());
    EXPECT_EQ(game->getHero()->getPhysicsBody(), nullptr);
    EXPECT_EQ(game->getHero()->getAnimation()->getCurrentMovementID(), SuperMan::kPlaneHit);
    EXPECT_EQ(countEffect(SuperMan::kPlaneSound), 1);
    EXPECT_EQ(storedInt(StoredKeys::kGems), 4);
    EXPECT_EQ(storedInt(StoredKeys::bestScoreKey(kIndex)), score);
    EXPECT_EQ(finishPopup(), nullptr) << "the crash plays first";

    // Without a body no bell, bird or ground counts any more.
    gearOnHero(game, 2);
    gearOnHero(game, 3);
    step(1.1);
    // Five seconds had been flown before the crash, so 40 remain. A counted bell would have added
    // 5 and a counted bird taken 3. The hero's node is still there to lay obstacles on, but
    // without his body the physics world has no contact to report.
    EXPECT_EQ(game->getTimeLeft(), 40);
    ASSERT_NE(finishPopup(), nullptr);
    EXPECT_EQ(storedInt(StoredKeys::kGems), 4) << "paid once";
    EXPECT_EQ(countEffect(MiniGameLayer::kGameOverSound), 1);
}

TEST_F(SuperManTest, TheGroundEndsTheGameAndThePopupFollows0_4sLater) {
    QuietSuperMan* game = playQuiet();
    ASSERT_NE(game, nullptr);
    double fallen = 0;
    // Goes frame by frame so that the loop stops on the very frame in which the game ends, because
    // the waits below are measured from it: no pop-up after 0.35 seconds, one after 0.45. The
    // three-second limit keeps the loop finite if the ground were missed.
    while (!game->isFinished() && fallen < 3.0) {
        stepFrames(1);
        fallen += kFrame;
    }
    ASSERT_TRUE(game->isFinished()) << "the hero fell without taps";
    EXPECT_GT(game->getTimeLeft(), 40);
    EXPECT_FALSE(game->hasContactListener());
    EXPECT_EQ(finishPopup(), nullptr);
    step(0.35);
    EXPECT_EQ(finishPopup(), nullptr);
    step(0.1);
    EXPECT_NE(finishPopup(), nullptr);
}

TEST_F(SuperManTest, TheCeilingStopsTheHeroWithoutEndingTheGame) {
    QuietSuperMan* game = playQuiet();
    ASSERT_NE(game, nullptr);
    float highest = 0.f;
    // A tap every 0.1 seconds gains about 280 * 0.1 - 500 * 0.01 = 23 points, so 60 taps could
    // climb over 1300, more than the way to the top. The hero's position is his centre, hence the
    // half height in the limits below.
    for (int i = 0; i < 60; ++i) {
        tap(kTapPoint);
        step(0.1);
        highest = std::max(highest, game->getHero()->getPositionY());
    }
    const float halfHeight = game->getHero()->getContentSize().height / 2.f;
    EXPECT_GT(highest, VisibleRect::top().y - halfHeight - 20.f) << "he reached the top";
    EXPECT_LE(highest, VisibleRect::top().y - halfHeight + 1.f) << "and stopped there";
    EXPECT_FALSE(game->isFinished());
}

TEST_F(SuperManTest, ThePauseFreezesHeroSkyClockAndObstacles) {
    QuietSuperMan* game = playQuiet();
    ASSERT_NE(game, nullptr);
    fly(1.0, game);
    engine::Node* gear = game->addGear(3, 900.f);
    ASSERT_NE(gear, nullptr);
    pressPause();
    engine::PhysicsBody* body = game->getHero()->getPhysicsBody();
    EXPECT_FALSE(body->isDynamic());
    const engine::Vec2 heroAt = game->getHero()->getPosition();
    const engine::Vec2 gearAt = gear->getPosition();
    const float skyAt = game->getBackgroundA()->getPositionX();
    const int timeLeft = game->getTimeLeft();
    const int calls = game->m_gearCalls;
    // Long enough for three clock ticks and four obstacle calls, so unchanged counters cannot be a
    // matter of timing.
    step(3.0);
    EXPECT_EQ(game->getHero()->getPosition(), heroAt);
    EXPECT_EQ(gear->getPosition(), gearAt);
    EXPECT_EQ(game->getBackgroundA()->getPositionX(), skyAt);
    EXPECT_EQ(game->getTimeLeft(), timeLeft);
    EXPECT_EQ(game->m_gearCalls, calls);

    // The frame's resume lets him fall again.
    game->resumeGame();
    EXPECT_TRUE(body->isDynamic());
    // The last tap came half a second before the pause, when his speed had dropped to 280 - 500 =
    // -220. He was already sinking, so ten frames are enough to see him lower.
    stepFrames(10);
    EXPECT_LT(game->getHero()->getPositionY(), heroAt.y);
}

TEST_F(SuperManTest, TheSkyWrapsAndPassedObstaclesAreDropped) {
    QuietSuperMan* game = playQuiet();
    ASSERT_NE(game, nullptr);
    game->getHero()->getPhysicsBody()->setGravityEnable(false);  // he hovers; the test watches the sky
    engine::Sprite* first = game->getBackgroundA();
    engine::Sprite* second = game->getBackgroundB();
    const float width = first->getContentSize().width;
    const float startX = first->getPositionX();
    // At 900 it passes far above the hovering hero, so it leaves by the left edge and not through
    // a contact.
    engine::RefPtr<engine::Node> gear(game->addGear(0, 900.f));
    ASSERT_NE(gear.get(), nullptr);

    stepFrames(10);
    // Ten frames move the sky 45 points and the obstacle 90, that is 4.5 and 9 a frame, so
    // obstacles pass at twice the speed of the sky.
    EXPECT_FLOAT_EQ(first->getPositionX(), startX - 45.f);
    EXPECT_FLOAT_EQ(gear->getPositionX(), VisibleRect::right().x + 150.f - 90.f);

    stepFrames(140);
    // The getters name places, not pictures: A is the left one and B the right one. A picture that
    // has left the view goes behind the other with the same one-point overlap, and the two swap
    // roles.
    EXPECT_EQ(game->getBackgroundA(), second) << "the left picture went round to the right";
    EXPECT_EQ(game->getBackgroundB(), first);
    EXPECT_FLOAT_EQ(first->getPositionX(), second->getPositionX() + width - 1.f);
    EXPECT_LE(second->getPositionX() - width / 2.f, VisibleRect::getVisibleRect().getMinX());
    EXPECT_EQ(gear->getParent(), nullptr) << "gone past the left edge";
    EXPECT_TRUE(game->getGears().empty());
}

TEST_F(SuperManTest, TheSplashCoverFreezesAndFreesTheHero) {
    QuietSuperMan* game = playQuiet();
    ASSERT_NE(game, nullptr);
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    engine::PhysicsBody* body = game->getHero()->getPhysicsBody();
    // True stands for a cover that has come up, false for one that has gone. The body reacts
    // during the call, so the checks need no step.
    centre->postNotification(MiniGameLayer::kSplashNotification, engine::BoolObject::create(true));
    EXPECT_FALSE(body->isDynamic());
    centre->postNotification(MiniGameLayer::kSplashNotification, engine::BoolObject::create(false));
    EXPECT_TRUE(body->isDynamic());
}

TEST_F(SuperManTest, LeavingUnloadsTheSoundsButARestartKeepsThem) {
    SuperMan* game = stageReal();
    ASSERT_NE(game, nullptr);
    startPlay();
    pressPause();
    tapWidget("btn_restart");
    step(1.5);
    SuperMan* again = running<SuperMan>();
    ASSERT_NE(again, nullptr);
    // The old pointer serves for this comparison only and must not be followed, since its game has
    // been replaced.
    EXPECT_NE(again, game);
    EXPECT_EQ(countCalls("unloadEffect", SuperMan::kBirdSound), 0);

    startPlay();
    pressPause();
    tapWidget("btn_exit");
    step(1.5);
    EXPECT_EQ(running<SuperMan>(), nullptr);
    // The counts cover both games of this test, so exactly one unload means that the exit made it
    // and the restart did not.
    for (const char* sound : {SuperMan::kBirdSound, SuperMan::kClockSound, SuperMan::kPlaneSound})
        EXPECT_EQ(countCalls("unloadEffect", sound), 1) << sound;
}

TEST_F(SuperManTest, ARealGamePlayedByTapsEndsAndOkReturnsToTheChooserWithItsGems) {
    SuperMan* game = stageReal();
    ASSERT_NE(game, nullptr);
    startPlay();
    // Obstacles are random here, so neither the moment nor the cause of the end is known. The
    // store is therefore compared with the game's own score and currency, not with fixed numbers.
    fly(60.0, game);
    ASSERT_TRUE(game->isFinished());
    step(1.5);  // a crash plays before the pop-up
    ASSERT_NE(finishPopup(), nullptr);
    const int gems = game->getCurrency();
    EXPECT_EQ(storedInt(StoredKeys::kGems), gems);
    EXPECT_EQ(storedInt(StoredKeys::bestScoreKey(kIndex)), game->getScore());
    step(2.1);
    tapWidget("btn_ok");
    step(1.5);
    EXPECT_EQ(running<SuperMan>(), nullptr);
    EXPECT_NE(runningChooser(), nullptr);
}

TEST_F(SuperManTest, ScreenshotOfAFlightUnderWay) {
    SuperMan* game = stageReal();
    ASSERT_NE(game, nullptr);
    startPlay();
    fly(2.0, game);
    std::vector<engine::Node*> added;
    for (const auto& [gear, x, y] : {std::make_tuple(1, 500.f, 700.f), std::make_tuple(4, 420.f, 300.f),
                                     std::make_tuple(7, 560.f, 520.f)}) {
        engine::Node* node = game->addGear(gear, y);
        ASSERT_NE(node, nullptr);
        node->setPosition(x, y);
        added.push_back(node);
    }
    stepFrames(1);
    // A point of a skeleton's box, as fractions of its size, in world points.
    const auto inBox = [](engine::Node* node, float fx, float fy) {
        // The box is in the parent's coordinates, so the parent must convert the point. With a box
        // that starts at 300 and is 200 wide, fx = 0.15 gives 300 + 30 = 330.
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(
            engine::Vec2(box.getMinX() + box.size.width * fx, box.getMinY() + box.size.height * fy));
    };
    // A spot with a node takes its point as fractions of that node; a spot with a null node takes
    // a world point, which is why the bird and the plane go through inBox first.
    saveScreenshot(
        "superman_play.png",
        {{"the +3 bell", added[0], engine::Vec2(0.5f, 0.15f), engine::Color4B(0xff, 0xb4, 0x3c, 255)},
         {"the bird", nullptr, inBox(added[1], 0.15f, 0.15f), engine::Color4B(0xa0, 0x60, 0x30, 255)},
         {"the plane", nullptr, inBox(added[2], 0.1f, 0.15f), engine::Color4B(0x90, 0x90, 0x90, 255)},
         {"the sky", nullptr, engine::Vec2(250.f, 150.f), engine::Color4B(0x8c, 0xcf, 0xf5, 255)}});
}

}  // namespace
}  // namespace games_a_test
