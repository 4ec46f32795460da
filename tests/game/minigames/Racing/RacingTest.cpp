/*
 * Drives the racing game with swipes and time steps and checks lanes, traffic, collisions, speed,
 * score and resource handling. Collisions depend on physics bitmasks, so most tests first switch
 * the ambulance's masks off with ghost to let traffic pass, and the crash tests switch them back
 * on for one chosen vehicle. The lane walk is kept in static members that outlive a race, which is
 * why SetUp resets them. Many expected values are worked out from elapsed time or frames since the
 * tips closed, so adding a step to a test shifts the numbers after it.
 */
#include "minigames/Racing/Racing.h"

#include <vector>

#include "tests/support/GamesCFixture.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/GLView.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "libs/AdapterScreen.h"

namespace games_c_test {
namespace {

class RacingTest : public GamesCFixture {
protected:
    void SetUp() override {
        GamesCFixture::SetUp();
        // Last lane 0 and step 1 make the first vehicle of a test come in lane 1. Without the
        // reset the walk would go on from wherever the test before it stopped.
        Racing::s_iLastLane = 0;
        Racing::s_iLaneStep = 1;
    }

    // Returns the game even if it was not started properly, and null if it could not be staged;
    // the tests assert on it first.
    Racing* play() {
        Racing* game = stageLayer(Racing::create());
        if (game) startPlay();
        return game;
    }

    // A level drag from the middle of the screen; the sign of dx gives the direction, positive to
    // the right.
    void swipe(float dx) { drag(engine::Vec2(320.f, 500.f), engine::Vec2(320.f + dx, 500.f), 0.05); }

    // The first vehicle spawned from now on whose name is wanted ("block") or is a colour.
    Car* nextVehicle(Racing* game, bool block) {
        // Looks at the vehicles now on the road, then lets one spawn interval pass, up to 40
        // times. The limit on y picks one that is still well above the ambulance at y 200, so the
        // caller has time to move it. Null means none turned up, as the names are drawn by the
        // game.
        for (int i = 0; i < 40; ++i) {
            for (Car* car : game->getCars())
                if ((car->getName() == Racing::kBlockName) == block && car->isVisible() &&
                    car->getPositionY() > 400.f)
                    return car;
            step(Racing::SPAWN_INTERVAL);
        }
        return nullptr;
    }

    // The ambulance no longer meets the traffic (or meets it again).
    static void ghost(Racing* game, bool ghosted = true) {
        engine::PhysicsBody* body = game->getMyCar()->getPhysicsBody();
        // Category 1 is the ambulance, and the mask 6 is 2 + 4, the categories of coloured cars
        // and roadblocks. With all three masks at 0 neither side matches the other, so there is no
        // push and no contact report.
        body->setCategoryBitmask(ghosted ? 0 : 1);
        body->setCollisionBitmask(ghosted ? 0 : 6);
        body->setContactTestBitmask(ghosted ? 0 : 6);
    }
    // Only `keep` stays on the road, and the ambulance meets it.
    static void onlyOnTheRoad(Racing* game, Car* keep) {
        // Goes over a copy, so a car that leaves the game's own list during the loop does not
        // upset the iteration.
        for (Car* car : engine::Vector<Car*>(game->getCars()))
            if (car != keep) car->removeCar();
        // Comes last, so that the ambulance can be hit again only once the other vehicles are
        // gone.
        ghost(game, false);
    }
};

TEST_F(RacingTest, BuiltInAPhysicsSceneWithTheAmbulanceInLaneTwoBehindTheTips) {
    Racing* game = stageLayer(Racing::create());
    ASSERT_NE(game, nullptr);
    EXPECT_NE(runningScene()->getPhysicsWorld(), nullptr);
    EXPECT_TRUE(game->isPaused());
    EXPECT_FALSE(game->isStarted());
    Car* car = game->getMyCar();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->getIsMyCar());
    EXPECT_EQ(car->getRowIndex(), 2);
    EXPECT_EQ(car->getPosition(), engine::Vec2(230.f, 200.f));
    EXPECT_FLOAT_EQ(car->getRotation(), 4.f);
    EXPECT_FLOAT_EQ(car->getScale(), 0.6f);
    EXPECT_EQ(car->getBrokenName(), "ambulance_crash");
    engine::PhysicsBody* body = car->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getCategoryBitmask(), 1);
    EXPECT_EQ(body->getCollisionBitmask(), 6);
    EXPECT_EQ(body->getContactTestBitmask(), 6);
    // The body is half the picture's width and height, so pictures may overlap at the edges before
    // a crash counts.
    EXPECT_EQ(body->getFirstShape()->getSize(),
              engine::Size(car->getContentSize().width / 2.f, car->getContentSize().height / 2.f));
    ASSERT_NE(game->getRoad(), nullptr);
    EXPECT_TRUE(game->getRoad()->getAnimation()->isPause());

    // The tips have finished coming in but are still open, so the swipe, long enough to count
    // later on, must be ignored.
    step(kTipsEntry);
    swipe(200.f);
    step(0.3);
    EXPECT_EQ(car->getRowIndex(), 2) << "no steering before the race";
}

TEST_F(RacingTest, TheRaceStartsWhenTheTipsCloseAndTrafficWalksTheLanes) {
    Racing* game = play();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isStarted());
    EXPECT_TRUE(game->isSteeringAllowed());
    EXPECT_FALSE(game->getRoad()->getAnimation()->isPause());
    EXPECT_EQ(countEffect(Racing::kStartSound), 1);
    // Otherwise a vehicle in the ambulance's lane would end or slow the race before the lane walk
    // is through.
    ghost(game);
    // The first vehicle comes at once, then one every 1.5 s, lanes 1 2 3 4 3 2 1 2.
    const int lanes[] = {1, 2, 3, 4, 3, 2, 1, 2};
    // Each lane's tilt in degrees, lanes 1 to 4.
    const float tilts[] = {8.f, 4.f, -4.f, -8.f};
    // The references keep vehicles alive after the game has dropped them, so the first one can
    // still be examined at the end.
    std::vector<engine::RefPtr<Car>> seen;
    for (int lane : lanes) {
        ASSERT_FALSE(game->getCars().empty());
        // New vehicles are added at the end of the list, so the last one is the one just spawned.
        Car* car = game->getCars().back();
        EXPECT_EQ(car->getRowIndex(), lane);
        EXPECT_FLOAT_EQ(car->getRotation(), tilts[lane - 1]) << "lane " << lane;
        const bool block = car->getName() == Racing::kBlockName;
        EXPECT_TRUE(block || car->getName() == "yellow" || car->getName() == "red" ||
                    car->getName() == "purple");
        // The category tells a crash from a slow-down: 4 marks a roadblock and 2 a coloured car.
        // Both collide with the ambulance's category 1 only.
        EXPECT_EQ(car->getPhysicsBody()->getCategoryBitmask(), block ? 4 : 2);
        EXPECT_EQ(car->getPhysicsBody()->getCollisionBitmask(), 1) << "traffic never meets traffic";
        EXPECT_EQ(car->getBrokenName(), block ? "roadblock_crash" : "");
        seen.push_back(car);
        step(Racing::SPAWN_INTERVAL);
    }
    // Vehicles drive down their lane towards the ambulance's lane point and leave below the bottom.
    Car* first = seen.front().get();
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_FALSE(game->getCars().contains(first));
    // Eight rounds of 1.5 s make 12 s, and one sound every 2 s gives 6.
    EXPECT_EQ(countEffect(Racing::kDriveBySound), 6) << "every 2 s for 12 s";
}

TEST_F(RacingTest, AVehicleDrivesDownItsLaneAndShrinksTowardsTheTop) {
    Racing* game = play();
    ASSERT_NE(game, nullptr);
    ghost(game);
    Car* car = game->getCars().back();
    EXPECT_EQ(car->getRowIndex(), 1);
    // Spawned at (270, 600) when the tips closed, three frames ago.
    const float speed = car->getSpeed();
    EXPECT_NEAR(car->getPositionY(), 600.f + 3.f * speed, 1e-3);
    EXPECT_NEAR(car->getPositionX(), 270.f + 3.f * speed * 0.55f, 1e-3);
    stepFrames(100);
    EXPECT_NEAR(car->getPositionY(), 600.f + 103.f * speed, 1e-3);
    EXPECT_NEAR(car->getPositionX(), 270.f + 103.f * speed * 0.55f, 1e-3);
    // The size grows in a straight line as the vehicle comes down. At y 600 it is 20 / 400 * 0.4 +
    // 0.2 = 0.22, at y 220 it reaches 0.6, and below that it is held there.
    const float expected = (620.f - car->getPositionY()) / 400.f * 0.4f + 0.2f;
    EXPECT_NEAR(car->getScale(), std::min(expected, 0.6f), 1e-4);
}

// A tall screen moves the design area up by 88: the road's lines move with the spawn points.
TEST_F(RacingTest, OnATallScreenTrafficShowsAtOnceAndLeavesAtTheRaisedBottomLine) {
    view()->setFrameSize(640, 1136);
    AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
    Racing* game = play();
    ASSERT_NE(game, nullptr);
    ghost(game);
    // Held by a reference because its parent is checked after it has left the road.
    engine::RefPtr<Car> car(game->getCars().back());
    // Spawned at y 688 when the tips closed, three frames ago (2 or 3 points a frame).
    const float speed = car->getSpeed();
    const float y = 688.f + 3.f * speed;
    EXPECT_NEAR(car->getPositionY(), y, 1e-3);
    EXPECT_TRUE(car->isVisible()) << "below the top line at 708 from the start";
    EXPECT_NEAR(car->getScale(), (708.f - y) / 400.f * 0.4f + 0.2f, 1e-4);
    EXPECT_FLOAT_EQ(car->getCarMaxY(), 708.f);
    EXPECT_FLOAT_EQ(car->getCarMinY(), 208.f);
    // Still on the road a frame before it passes 208, gone just after.
    const int framesToTheLine = static_cast<int>((y - 208.f) / -speed);
    stepFrames(static_cast<unsigned>(framesToTheLine - 1));
    EXPECT_GT(car->getPositionY(), 208.f);
    EXPECT_NE(car->getParent(), nullptr);
    stepFrames(3);
    EXPECT_EQ(car->getParent(), nullptr);
    EXPECT_FALSE(game->getCars().contains(car.get()));

    // The view and the adapter outlive this test, so the usual size is put back for the tests that
    // follow.
    view()->setFrameSize(640, 960);
    AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
}

TEST_F(RacingTest, ASwipeMovesTheAmbulanceOneLaneAndBlocksSteeringForTheMove) {
    Racing* game = play();
    ASSERT_NE(game, nullptr);
    ghost(game);
    Car* car = game->getMyCar();
    swipe(9.f);
    EXPECT_EQ(car->getRowIndex(), 2) << "too short";
    swipe(60.f);
    EXPECT_EQ(car->getRowIndex(), 3);
    EXPECT_FALSE(game->isSteeringAllowed());
    swipe(60.f);  // during the move: not taken
    // Longer than one move takes, so the ambulance has arrived and steering is open again.
    step(0.25);
    EXPECT_EQ(car->getRowIndex(), 3);
    EXPECT_EQ(car->getPosition(), engine::Vec2(430.f, 200.f));
    EXPECT_FLOAT_EQ(car->getRotation(), -4.f);
    swipe(60.f);
    step(0.25);
    swipe(60.f);  // already at the right edge: the lane stays, steering waits for the move
    EXPECT_EQ(car->getRowIndex(), 4);
    EXPECT_FALSE(game->isSteeringAllowed());
    step(0.25);
    EXPECT_EQ(car->getPosition(), engine::Vec2(610.f, 200.f));
    // Three swipes lead from lane 4 to lane 1; the fourth has nowhere to go and must leave the
    // ambulance there.
    for (int i = 0; i < 4; ++i) {
        swipe(-60.f);
        step(0.25);
    }
    EXPECT_EQ(car->getRowIndex(), 1);
    EXPECT_EQ(car->getPosition(), engine::Vec2(50.f, 200.f));
}

TEST_F(RacingTest, AtFullSpeedTheScoreGrowsTenASecondUntilTheTimeIsOver) {
    Racing* game = play();
    ASSERT_NE(game, nullptr);
    ghost(game);
    step(3.0);
    EXPECT_EQ(game->getScore(), 30);
    EXPECT_EQ(textOf("text_score"), "30");
    while (!game->isFinished()) step(1.0);
    EXPECT_EQ(textOf("text_timer"), "00:00");
    // The 45 seconds of the race at 10 points each; the 450 points then pay 45 gems.
    EXPECT_EQ(game->getScore(), 450);
    EXPECT_EQ(storedInt(StoredKeys::kGems), 45);
    EXPECT_EQ(storedBest(), 450);
    EXPECT_NE(finishPopup(), nullptr);
    EXPECT_FALSE(game->hasListeners());
    EXPECT_EQ(game->getSpeedState(), Racing::SPEED_OVER);
    // Once the race is over roadblocks stand still, and the other cars get a positive speed, the
    // opposite of their drive down, so they move up the screen.
    for (Car* car : game->getCars()) EXPECT_FLOAT_EQ(car->getSpeed(), car->getName() == "block" ? 0.f : 2.f);

    step(2.1);
    tapWidget("btn_ok");
    step(1.5);
    EXPECT_NE(runningChooser(), nullptr);
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    // Going back to the chooser unloads both animation files, unlike a restart, which needs them
    // again.
    EXPECT_FALSE(armatures->isFileLoaded(Racing::kRoadFile));
    EXPECT_FALSE(armatures->isFileLoaded(Racing::kTrafficFile));
}

TEST_F(RacingTest, HittingACarEndsTheRaceAndThePopupFollowsASecondLater) {
    Racing* game = play();
    ASSERT_NE(game, nullptr);
    // The game lets go of the ambulance when it crashes and getMyCar turns null, so the test needs
    // a reference of its own to follow the crash animation.
    engine::RefPtr<Car> ambulance = game->getMyCar();
    ghost(game);
    Car* car = nextVehicle(game, false);
    ASSERT_NE(car, nullptr);
    onlyOnTheRoad(game, car);
    const int score = game->getScore();
    // Placing the car on top of the ambulance forces the contact, and the two frames after it let
    // the physics step report it.
    car->setPosition(ambulance->getPosition());
    stepFrames(2);
    EXPECT_TRUE(logContains("hit car-------------"));
    EXPECT_EQ(game->getMyCar(), nullptr);
    EXPECT_TRUE(game->isFinished());
    EXPECT_EQ(countEffect(Racing::kCrashSound), 1);
    EXPECT_EQ(ambulance->getArmature()->getAnimation()->getCurrentMovementID(), "ambulance_crash");
    EXPECT_EQ(storedBest(), score);
    EXPECT_EQ(finishPopup(), nullptr);
    step(1.0);
    EXPECT_NE(finishPopup(), nullptr);
    EXPECT_EQ(ambulance->getParent(), nullptr) << "gone after its crash";

    // No ambulance: a swipe does nothing, pause and resume skip it and still reach the road and
    // the traffic.
    swipe(60.f);
    EXPECT_EQ(game->getMyCar(), nullptr);
    game->resumeGame();
    EXPECT_FALSE(game->getRoad()->getAnimation()->isPause());
    ASSERT_FALSE(game->getCars().empty());
    for (Car* traffic : game->getCars()) EXPECT_FALSE(traffic->getArmature()->getAnimation()->isPause());
    game->pauseGame();
    EXPECT_TRUE(game->getRoad()->getAnimation()->isPause());
    for (Car* traffic : game->getCars()) EXPECT_TRUE(traffic->getArmature()->getAnimation()->isPause());
}

TEST_F(RacingTest, ARoadblockSlowsTheRoadForFourSecondsAndHoldsTheTraffic) {
    Racing* game = play();
    ASSERT_NE(game, nullptr);
    Car* ambulance = game->getMyCar();
    ghost(game);
    engine::RefPtr<Car> block = nextVehicle(game, true);
    ASSERT_NE(block.get(), nullptr);
    // Besides leaving the roadblock alone on the road, this gives the ambulance its masks back;
    // without that the two would pass through each other.
    onlyOnTheRoad(game, block.get());
    block->setPosition(ambulance->getPosition());
    stepFrames(2);
    EXPECT_TRUE(logContains("hit block-------------"));
    EXPECT_FALSE(game->isFinished());
    EXPECT_EQ(countEffect(Racing::kHitSound), 1);
    EXPECT_EQ(game->getSpeedState(), Racing::SPEED_SLOWING);
    EXPECT_EQ(block->getArmature()->getAnimation()->getCurrentMovementID(), "roadblock_crash");
    step(0.6);
    EXPECT_EQ(block->getParent(), nullptr) << "gone after its crash";
    EXPECT_FALSE(game->getCars().contains(block.get()));
    // A collision normally pushes bodies apart, so the exact position shows that the ambulance
    // holds its place.
    EXPECT_EQ(game->getMyCar()->getPosition(), engine::Vec2(230.f, 200.f)) << "not knocked off its lane";

    const std::size_t spawned = game->getCars().size();
    // Nine steps down by 0.2 s (0.6 s have passed: three), a turning tick, nine up, a closing tick.
    step(1.2);
    EXPECT_NEAR(game->getSpeedFactor(), 0.1f, 1e-4);
    EXPECT_NEAR(game->getRoad()->getAnimation()->getSpeedScale(), 0.1f, 1e-4);
    step(0.2);
    EXPECT_EQ(game->getSpeedState(), Racing::SPEED_RECOVERING);
    step(1.8);
    EXPECT_NEAR(game->getSpeedFactor(), 1.f, 1e-4);
    EXPECT_EQ(game->getSpeedState(), Racing::SPEED_RECOVERING);
    step(0.2);
    EXPECT_EQ(game->getSpeedState(), Racing::SPEED_NORMAL);
    EXPECT_EQ(game->getCars().size(), spawned) << "no traffic while slowed";
    // A little more than the 1.5 s spawn interval, enough for at least one new vehicle.
    step(1.6);
    EXPECT_GT(game->getCars().size(), spawned);
}

TEST_F(RacingTest, DuringASlowDownTheScoreGrowsByTheTruncatedRate) {
    Racing* game = play();
    ASSERT_NE(game, nullptr);
    ghost(game);
    step(1.0);
    ASSERT_EQ(game->getScore(), 10);
    // Started directly, without a roadblock, so that the speed ticks begin right at a clock tick.
    game->slowDown();
    // Speed ticks every 0.2 s: at the next clock tick the rate has stepped down four times in
    // float (0.5999999, worth 5), at the one after it is 0.1.
    step(1.0);
    // The factor just under 0.6 times 10 truncates to 5, which makes 10 + 5 = 15; the next second,
    // at a factor of 0.1, adds 1.
    EXPECT_EQ(game->getScore(), 15);
    step(1.0);
    EXPECT_EQ(game->getScore(), 16);
}

TEST_F(RacingTest, PauseStopsTheTrafficAndTheRoadAndResumeGoesOn) {
    Racing* game = play();
    ASSERT_NE(game, nullptr);
    ghost(game);
    step(0.5);
    Car* car = game->getCars().back();
    // The car and score are read right after the pause opens, and three seconds later both must be
    // unchanged.
    pressPause();
    const engine::Vec2 at = car->getPosition();
    const int score = game->getScore();
    step(3.0);
    EXPECT_EQ(car->getPosition(), at);
    EXPECT_TRUE(game->getRoad()->getAnimation()->isPause());
    EXPECT_EQ(game->getScore(), score);
    tapWidget("btn_restart");
    step(1.5);
    Racing* again = running<Racing>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, game);
    EXPECT_NE(runningScene()->getPhysicsWorld(), nullptr);
    // The new race uses the same files, so the old one must not have taken them away on its way
    // out.
    EXPECT_TRUE(engine::ArmatureDataManager::getInstance()->isFileLoaded(Racing::kTrafficFile));
    // The lane walk goes on from the last race, which spawned in lane 1 only.
    startPlay();
    ASSERT_FALSE(again->getCars().empty());
    // The half second before the pause allowed just the first spawn, in lane 1; the static lane
    // state survives the restart, so the next vehicle comes in lane 2.
    EXPECT_EQ(again->getCars().back()->getRowIndex(), 2);
}

TEST_F(RacingTest, ScreenshotOfTheRace) {
    Racing* game = play();
    ASSERT_NE(game, nullptr);
    // Keeps the four seconds of traffic from crashing into the ambulance, whose place in the
    // picture must be known.
    ghost(game);
    step(4.0);
    // The ambulance in lane 2 stands at (230, 200), 90 left of the bottom centre.
    saveScreenshot(
        "racing_play.png",
        {{"the ambulance", nullptr, engine::Vec2(230.f, 217.f), engine::Color4B(0xff, 0xff, 0xff, 255)},
         {"the road", nullptr, engine::Vec2(100.f, 480.f), engine::Color4B(0x50, 0x5a, 0x64, 255)}});
}

TEST_F(RacingTest, WithoutTheTrafficAnimationTheRaceRunsEmptyToTheEnd) {
    // Has to come before play, which creates the game and so reads the animation files.
    shadowAssets("broken");
    Racing* game = play();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(logContains("Car: no skeletal animation car_yellow"));
    // Vehicles that cannot be made are left out of the list, while the ambulance is still there
    // and steers.
    EXPECT_TRUE(game->getCars().empty());
    swipe(60.f);
    step(0.25);
    EXPECT_EQ(game->getMyCar()->getRowIndex(), 3);
    while (!game->isFinished()) step(1.0);
    // The same total as in a race with traffic and no slow-down: the score depends on time and
    // speed, not on vehicles passed.
    EXPECT_EQ(game->getScore(), 450);
    EXPECT_NE(finishPopup(), nullptr);
}

}  // namespace
}  // namespace games_c_test
