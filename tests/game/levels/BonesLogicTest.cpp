/*
 * Checks how BonesLogic turns finger moves into hook calls on the level layer while a tool passes
 * over its named rectangles. The fixture binds a tool with three rectangles to a ProbeLevel, which
 * records each hook as text such as "enter:probe:A", and `walk` feeds it moves and returns that
 * record. Most tests call the logic directly; the last one drags a tool from the bar by touches,
 * so the whole path from finger to scene is covered.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "levels/BonesLogic.h"
#include "libs/runtimetool/tool_core/RuntimeFactory.h"
#include "tests/game/levels/LevelFixture.h"

using level_test::LevelFixture;
using level_test::ProbeLevel;

namespace {

// Rectangles: A and B side by side (touching at x = 100), C overlapping the right half of B.
const engine::Rect kA(0.f, 0.f, 100.f, 100.f);
const engine::Rect kB(100.f, 0.f, 100.f, 100.f);
// C spans x 150 to 250: a point at 160 lies in both B and C, one at 220 in C alone.
const engine::Rect kC(150.f, 0.f, 100.f, 100.f);

class BonesLogicTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        level = stage(ProbeLevel::createBuilt());
        tool.reset(QZTool::create("level1_1/tools_1.png", "", ""));
        tool->setName("probe");
        tool->addRect("A", kA);
        tool->addRect("B", kB);
        tool->addRect("C", kC);
        logic.reset(dynamic_cast<BonesLogic*>(RuntimeFactory::getInstance()->getRuntimeByName("BonesLogic")));
        // The cast gives null when the factory returns nothing or another type, so this must pass
        // before the logic is bound.
        ASSERT_NE(logic.get(), nullptr);
        logic->setToolAndNode(tool.get(), level);
    }
    // Moves along the points (each from the one before) and answers the hooks reached.
    std::vector<std::string> walk(const std::vector<engine::Vec2>& points) {
        // Only the record is cleared. The logic keeps its current rectangle, so a second walk
        // carries on from the state the first one left.
        level->m_calls.clear();
        // The first point is only a starting place: four points make three moves, and a single
        // point makes none.
        for (std::size_t i = 1; i < points.size(); ++i) logic->touchMove(points[i - 1], points[i]);
        return level->m_calls;
    }

    ProbeLevel* level = nullptr;
    engine::RefPtr<QZTool> tool;
    engine::RefPtr<BonesLogic> logic;
};

struct WalkCase {
    const char* name;
    std::vector<engine::Vec2> points;
    std::vector<std::string> calls;
};
// GoogleTest picks this up by overload, so a failing case is shown by its name.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class BonesLogicWalkTest : public BonesLogicTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(BonesLogicWalkTest, ReportsEnterMoveInAndLeave) { EXPECT_EQ(walk(GetParam().points), GetParam().calls); }

// In the first walk the moves end at x 10, 20 and -10, which gives enter, in and leave for A.
// Going straight from A at 50 to B at 120 reports B's enter but no leave for A. At 160 B takes
// over although the finger was already in C, and the corner (100, 100), shared by A and B, stays
// with A.
INSTANTIATE_TEST_SUITE_P(
    Walks, BonesLogicWalkTest,
    ::testing::Values(
        WalkCase{"into_A_around_and_out", {{-50, 50}, {10, 50}, {20, 50}, {-10, 50}},
                 {"enter:probe:A", "in:probe:A", "leave:probe:A"}},
        WalkCase{"A_straight_into_B_then_out", {{-50, 50}, {50, 50}, {120, 50}, {120, 150}},
                 {"enter:probe:A", "enter:probe:B", "leave:probe:B"}},
        WalkCase{"overlap_first_name_wins_even_from_C", {{400, 50}, {220, 50}, {160, 50}},
                 {"enter:probe:C", "enter:probe:B"}},
        WalkCase{"edges_count_as_inside", {{-50, 50}, {0, 0}, {100, 100}}, {"enter:probe:A", "in:probe:A"}},
        WalkCase{"outside_everything", {{-50, 50}, {-60, 200}, {300, 300}}, {}}));

// The points lie outside all three rectangles, so down and up don't depend on being over one.
TEST_F(BonesLogicTest, DownMoveAndUpReachTheLayerButATapDoesNot) {
    logic->touchDown({-5.f, -5.f});
    logic->touchClick({-5.f, -5.f});
    logic->touchEnd({-5.f, -5.f});
    EXPECT_EQ(level->m_calls, (std::vector<std::string>{"down:probe", "up:probe"}));
}

TEST_F(BonesLogicTest, ARectangleRemovedByItsEnterHookGetsNoLeave) {
    level->m_removeOnEnter = true;
    // The first move enters A and its hook removes A, so the move back out has no rectangle to
    // leave; two of the three remain.
    EXPECT_EQ(walk({{-50, 50}, {50, 50}, {-50, 50}}), std::vector<std::string>{"enter:probe:A"});
    EXPECT_EQ(logic->getCurrentRect(), "");
    EXPECT_EQ(tool->getBoneRectCount(), 2);
    // The next rectangle still reports its enter.
    EXPECT_EQ(walk({{-50, 50}, {120, 50}}), std::vector<std::string>{"enter:probe:B"});
}

TEST_F(BonesLogicTest, TheCurrentRectangleOutlivesTheTouch) {
    walk({{-50, 50}, {50, 50}});
    logic->touchEnd({50.f, 50.f});
    logic->touchDown({50.f, 50.f});
    // The walk starts with A still current from before the lift, so the move to 60 reports "in"
    // and not a second enter.
    EXPECT_EQ(walk({{50, 50}, {60, 50}}), std::vector<std::string>{"in:probe:A"});
}

// Hooks need both a level layer as the node and a QZTool as the tool; the two halves replace one
// at a time.
TEST_F(BonesLogicTest, ALogicOfAnotherNodeOrToolReportsNothing) {
    engine::RefPtr<engine::Node> other(engine::Node::create());
    logic->setToolAndNode(tool.get(), other.get());
    logic->touchDown({50.f, 50.f});
    EXPECT_TRUE(walk({{-50, 50}, {50, 50}}).empty());
    EXPECT_EQ(logic->getCurrentRect(), "A");  // the walk still runs; no hook is bound

    engine::RefPtr<Tool> plain(Tool::create("level1_1/tools_1.png", "", ""));
    logic->setToolAndNode(plain.get(), level);
    EXPECT_TRUE(walk({{-50, 50}, {120, 50}}).empty());
}

// End to end: the bar's tool is dragged by touches into its rectangle; the scene removes the
// rectangle and marks the tool done, which ends the drag at once.
TEST_F(BonesLogicTest, ADraggedBarToolReachesTheSceneHooks) {
    // Holds a reference so that taking the level off its parent can't free it while the fixture
    // still points to it.
    engine::RefPtr<ProbeLevel> keep(level);
    level->removeFromParent();
    ProbeLevel* scene = stageWithTools();
    scene->m_removeOnEnter = true;
    scene->m_doneOnEnter = true;
    QZTool* scalpel = scene->getToolByName("scalpel");
    ASSERT_NE(scalpel, nullptr);
    const engine::Rect target(300.f, 600.f, 80.f, 80.f);
    scalpel->addRect("cut", target);

    drag(worldCenter(scalpel), target.center(), 0.5);
    // Neither a leave nor an up follows the enter, because marking the tool done inside that hook
    // ends the drag before the finger lifts.
    EXPECT_EQ(scene->m_calls, (std::vector<std::string>{"down:scalpel", "enter:scalpel:cut"}));
    EXPECT_EQ(scene->getDoneToolCount(), 1);
    EXPECT_FALSE(scalpel->isEnable());
    EXPECT_EQ(scene->getCurrentToolIndex(), 1);
    EXPECT_TRUE(scene->getToolAt(1)->isEnable());
}

}  // namespace
