/*
 * Takes the real heart transplant layer from the level table through its briefing room and checks
 * the order of the hand-over: loads start with the room, the tools wait for the stage, and the end
 * of the voices swaps the scene.
 */
#include <gtest/gtest.h>

#include "levels/Level2/Level2.h"
#include "tests/game/screens/RoomFixture.h"

using clinic_room_test::kTolerance;
using clinic_room_test::RoomFixture;

namespace {

using Level2RoomTest = RoomFixture;

TEST_F(Level2RoomTest, HeartTransplantBriefingLoadsLevel2WhileTheVoicesPlayAndEntersIt) {
    engine::Scene* scene = LevelScene::createScene(1, false);
    LevelScene* room = roomIn(scene);
    ASSERT_NE(room, nullptr);
    auto* level = dynamic_cast<Level2*>(room->getPreparedLayer());
    ASSERT_NE(level, nullptr) << "entry 1 of the level table makes the heart transplant";
    EXPECT_EQ(CustomLevelLayer::getCurrentLevelIndex(), 1);
    EXPECT_EQ(CustomLevelLayer::getCurrentModelIndex(), 2);
    // Must be read before the first frame is stepped, because the fixture completes loads at the
    // next frame and the count would already be 0.
    EXPECT_GT(level->getLoadingCount(), 0) << "its loads are under way before the room is on stage";
    ASSERT_EQ(openRoomScene(scene), room);

    step(4.0);
    EXPECT_EQ(level->getLoadingCount(), 0);
    EXPECT_FALSE(level->isRunning());
    EXPECT_EQ(level->getToolCount(), 0u) << "the scene is built only once it is on stage";

    const double entered = stepUntilSceneChange(12.0);
    const auto played = effectsPlayed();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front().second, "Sounds/LevelScene/Lv1_enter1.mp3");
    EXPECT_NEAR(entered - played.front().first, 8.7, kTolerance);
    // Outlasts the 1 s fade, so the running scene is the level's own and its first frame has run.
    step(1.2);
    ASSERT_FALSE(runningScene()->getChildren().empty());
    EXPECT_EQ(runningScene()->getChildren().front(), level);
    EXPECT_TRUE(level->isRunning());
    EXPECT_GT(level->getToolCount(), 0u) << "the first frame on stage built the scene with its tools";
    EXPECT_EQ(roomIn(runningScene()), nullptr);
}

}  // namespace
