// The group's chain: each scene's hand-over stacks the next on the running scene, and the last
// scene's "ALL_GAME_END" reaches the first scene, which ends the treatment in the closing room.
#include "screens/LevelScene.h"
#include "levels/Level2/Level2_2.h"
#include "levels/Level2/Level2_3.h"
#include "levels/Level2/Level2_4.h"
#include "tests/game/levels/Level2/Level2Fixture.h"

namespace level2_test {
namespace {

class Level2ChainTest : public Level2Fixture {
protected:
    template <class T>
    T* stacked() const {
        for (engine::Node* child : runningScene()->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }
};

TEST_F(Level2ChainTest, SkippedScenesHandOverAndTheLastEndsTheTreatment) {
    ASSERT_NE(openScene(), nullptr);
    m_level->skip();
    stepFrames(2);
    Level2_2* second = stacked<Level2_2>();
    ASSERT_NE(second, nullptr);
    second->skip();
    stepFrames(2);
    Level2_3* third = stacked<Level2_3>();
    ASSERT_NE(third, nullptr);
    third->skip();
    step(1.2);
    Level2_4* last = stacked<Level2_4>();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getLevel2_2(), second);
    EXPECT_FALSE(Level2::IsAllGameFinished);

    last->skip();
    step(0.6);
    EXPECT_FALSE(last->isVisible());
    EXPECT_FALSE(second->isVisible());
    // The first scene heard the end: one second later the closing room fades in.
    step(2.5);
    LevelScene* room = nullptr;
    for (engine::Node* child : runningScene()->getChildren())
        if ((room = dynamic_cast<LevelScene*>(child))) break;
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getRoomId(), 19u);
}

}  // namespace
}  // namespace level2_test
