/*
 * Checks that RuntimeFactory turns a class name into a new logic object, and that the logic of the
 * tool "probe" sends its touch steps out as custom events while the base behaviour still runs.
 * Simulated touches go in through the fixture's helpers, and the event lines gathered in events
 * are compared in order. Another test calls the logic directly and reads the payload a listener
 * receives. Logic_MakeUp serves as the contrast: the same calls leave no event lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "libs/runtimetool/tool_core/BubbleLogics.h"
#include "libs/runtimetool/tool_core/RectLogics.h"
#include "libs/runtimetool/tool_core/ReportLogics.h"
#include "libs/runtimetool/tool_core/RuntimeFactory.h"
#include "libs/runtimetool/tool_core/WipeLogic.h"
#include "tests/game/libs/runtimetool/tool_logic/LogicTestSupport.h"

namespace logic_test {
namespace {

using Lines = std::vector<std::string>;

TEST_F(LogicTest, EveryLogicIsRegisteredUnderItsClassName) {
    const struct {
        const char* name;
        const std::type_info& type;
    } cases[] = {
        {"Logic_3", typeid(Logic_3)},
        {"Logic_1_ext", typeid(Logic_1_ext)},
        {"Logic_5_ext", typeid(Logic_5_ext)},
        {"Logic_4", typeid(Logic_4)},
        {"OperateLogic_rect", typeid(OperateLogic_rect)},
        {"Logic_5", typeid(Logic_5)},
        {"Logic_6", typeid(Logic_6)},
        {"Logic_8", typeid(Logic_8)},
        {"Logic_7", typeid(Logic_7)},
        {"Logic_MakeUp", typeid(Logic_MakeUp)},
    };
    for (const auto& c : cases) {
        engine::Ref* first = RuntimeFactory::getInstance()->getRuntimeByName(c.name);
        engine::Ref* second = RuntimeFactory::getInstance()->getRuntimeByName(c.name);
        ASSERT_NE(first, nullptr) << c.name;
        // Since typeid on a dereferenced polymorphic pointer gives the dynamic type, a base or
        // sibling class under this name fails here. It would throw on null, hence the ASSERT
        // before it.
        EXPECT_EQ(typeid(*first), c.type) << c.name;
        EXPECT_NE(dynamic_cast<OperateLogic*>(first), nullptr) << c.name;
        EXPECT_NE(first, second) << c.name;
    }
}

TEST_F(LogicTest, ReporterSendsEveryStepThroughTheManager) {
    QZTool* tool = makeTool("probe", nullptr);
    ASSERT_NE(tool, nullptr);
    stepFrames(1);
    tap(kToolAt);
    EXPECT_EQ(events.lines, Lines{"logic_click probe heart"});

    // Drops the click line, so the comparison at the end covers the drag alone.
    events.lines.clear();
    touchDown(kToolAt);
    engine::Vec2 finger = kToolAt;
    for (int i = 0; i < 4; ++i) {
        finger += engine::Vec2(8.f, -8.f);
        touchMove(finger);
        stepFrames(1);
    }
    auto* particle = tool->getLogic()->getParticle();
    ASSERT_NE(particle, nullptr);
    EXPECT_TRUE(particle->isVisible());  // the base step still runs
    touchUp(finger);
    EXPECT_FALSE(particle->isVisible());
    // The first move (11.3 points) starts the use; each later move is a logic move.
    EXPECT_EQ(events.lines,
              (Lines{"logic_begin probe heart", "logic_move probe heart", "logic_move probe heart",
                     "logic_move probe heart", "logic_done probe heart"}));
}

TEST_F(LogicTest, TheEventPayloadNamesToolAndBone) {
    QZTool* tool = makeTool("probe", nullptr);
    ASSERT_NE(tool, nullptr);
    Tool* seenTool = nullptr;
    std::string seenBone;
    auto* listener =
        director()->getEventDispatcher()->addCustomEventListener("logic_begin", [&](engine::EventCustom* e) {
            // The fields are copied out during the dispatch, so the checks below don't depend on
            // how long the payload lives.
            auto* data = static_cast<LogicData*>(e->getUserData());
            seenTool = data->tool;
            seenBone = data->boneName;
        });
    tool->getLogic()->touchDown(kToolAt);
    // The lambda holds references to locals of this test, so it must be gone before they are.
    director()->getEventDispatcher()->removeEventListener(listener);
    EXPECT_EQ(seenTool, tool);
    EXPECT_EQ(seenBone, "heart");
}

TEST_F(LogicTest, MakeUpKeepsAnIndexAndOtherwiseActsAsTheBase) {
    auto* logic = logicOf<Logic_MakeUp>(makeTool("makeup", patient));
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->getIndex(), 1);
    logic->updateIndex(7);
    EXPECT_EQ(logic->getIndex(), 7);
    // Down, move, end and click are called straight on the logic, so no touch threshold can be the
    // reason for the empty event list.
    logic->touchDown(kToolAt);
    logic->touchMove(kToolAt, kToolAt);
    logic->touchEnd(kToolAt);
    logic->touchClick(kToolAt);
    EXPECT_TRUE(events.lines.empty());
    EXPECT_TRUE(logic->getResults().empty());
}

}  // namespace
}  // namespace logic_test
