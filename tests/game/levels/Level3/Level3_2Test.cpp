// The knee surgery's bone scene: the pump stroke, the sander taking the bone pieces in any order
// through targets wider than the pieces, the finish after the last piece and the hand-over.
#include <string>
#include <vector>

#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "libs/QZArmature.h"
#include "tests/game/levels/Level3/Level3Fixture.h"

namespace level3_test {
namespace {

class Level3_2Test : public Level3Fixture {
protected:
    engine::Node* piece(const std::string& name) const {
        auto* second = static_cast<Level3_2*>(m_layer);
        engine::Bone* b = second->getBone() ? second->getBone()->getBone(name) : nullptr;
        return b ? b->getDisplayRenderNode() : nullptr;
    }
    Level3_2* second() const { return static_cast<Level3_2*>(m_layer); }
    void pump() {
        useTool("pump");
        step(1.2);
        settle();
    }
};

TEST_F(Level3_2Test, PumpThenEveryPieceSawnInReverseOrderFinishesAndStacksTheClosingScene) {
    ASSERT_NE(openScene(), nullptr);
    // The first scene finished through its tools.
    m_level->setGameFinish(false, 0.f);
    m_level->skip();
    stepFrames(2);
    m_layer = stacked<Level3_2>();
    ASSERT_NE(m_layer, nullptr);
    ASSERT_EQ(m_layer->getToolCount(), 2u);
    EXPECT_EQ(m_layer->getToolAt(0)->getName(), "pump");
    EXPECT_EQ(m_layer->getToolAt(1)->getName(), "saw");

    // One stroke of the pump: the pump plays once and the tool is done when it ends.
    useTool("pump");
    ASSERT_NE(second()->getPump(), nullptr);
    EXPECT_FALSE(tool("pump")->isVisible());
    EXPECT_EQ(second()->getBone()->getAnimation()->getCurrentMovementID(), "action");
    EXPECT_EQ(plays("Sounds/Level2/blood squirt wet.mp3"), 1);
    step(1.2);
    EXPECT_EQ(second()->getPump(), nullptr);
    expectDone("pump", 1);
    EXPECT_TRUE(tool("pump")->isVisible());
    EXPECT_EQ(finishPopup(), nullptr);
    settle();

    QZTool* saw = tool("saw");
    ASSERT_EQ(saw->getBoneRectCount(), 3);
    for (const char* name : {"saw_3", "saw_2", "saw_1"}) {
        dragTool(saw, center(saw->getBoneRect(name)));
        ASSERT_NE(second()->getSander(), nullptr) << name;
        EXPECT_TRUE(second()->getSander()->isVisible()) << name;
        EXPECT_FALSE(saw->isVisible()) << name;
        EXPECT_EQ(saw->getBoneRects().count(name), 0u) << name;
        // Eleven steps of 25 every 0.1 s.
        step(1.0);
        EXPECT_GT(piece(name)->getOpacity(), 0) << name;
        step(0.15);
        EXPECT_EQ(piece(name)->getOpacity(), 0) << name;
        EXPECT_TRUE(saw->isVisible()) << name;
        if (std::string(name) != "saw_1") {
            EXPECT_FALSE(second()->getSander()->isVisible()) << name;
            EXPECT_EQ(finishPopup(), nullptr) << name;
        }
    }
    EXPECT_EQ(second()->getSander(), nullptr);
    expectDone("saw", 2);
    EXPECT_TRUE(m_layer->isGameFinish());

    confirmFinish();
    EXPECT_FALSE(second()->isVisible());
    Level3_3* third = stacked<Level3_3>();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getLevel3_2(), second());
    EXPECT_EQ(third->getEntry(), m_level);
    EXPECT_TRUE(Level3::IsAllGameFinished);
}

TEST_F(Level3_2Test, ASawTargetTakesTheToolFiftyPointsOutsideThePiece) {
    ASSERT_NE(openBoneScene(), nullptr);
    pump();
    QZTool* saw = tool("saw");
    const Rect target = saw->getBoneRect("saw_2");
    engine::Bone* bone = second()->getBone()->getBone("saw_2");
    const Rect box = bone->getDisplayWorldBox();
    EXPECT_NEAR(target.getMinX(), box.getMinX() - 50, 0.01f);
    EXPECT_NEAR(target.getMaxY(), box.getMaxY() + 50, 0.01f);
    // Released just inside the grown edge, well off the piece itself.
    dragTool(saw, Vec2(target.getMaxX() - 5, target.getMidY()));
    EXPECT_EQ(saw->getBoneRects().count("saw_2"), 0u);
    EXPECT_NE(second()->getSander(), nullptr);
}

TEST_F(Level3_2Test, HandedOverWhileTheLastPieceFadesTheSceneFinishesNothingLater) {
    ASSERT_NE(openBoneScene(), nullptr);
    pump();
    QZTool* saw = tool("saw");
    for (const char* name : {"saw_1", "saw_2"}) {
        dragTool(saw, center(saw->getBoneRect(name)));
        step(1.3);
    }
    useTool("saw");
    step(0.3);
    // The confirmation comes while the last piece still fades (the sander goes with the skip).
    second()->skip();
    EXPECT_FALSE(Level3::IsAllGameFinished);
    EXPECT_FALSE(second()->isVisible());
    EXPECT_EQ(second()->getSander(), nullptr);
    step(3.0);
    int closingScenes = 0;
    for (engine::Node* child : runningScene()->getChildren())
        if (dynamic_cast<Level3_3*>(child)) ++closingScenes;
    EXPECT_EQ(closingScenes, 1);
    EXPECT_EQ(finishPopup(), nullptr);
    EXPECT_FALSE(second()->isGameFinish());
}

}  // namespace
}  // namespace level3_test
