/*
 * Exercises the logics that hit-test bone boxes instead of pixels. Such a logic collects the boxes
 * of the bones whose names contain the bean's part, and the previous point of a move picks a bone
 * from them, which is then revealed, hidden or faded in steps. The tests compare the display's
 * opacity, the boxes that remain and the recorded events. The event log grows through a whole
 * test, so later expectations include the earlier lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "libs/runtimetool/tool_core/RectLogics.h"
#include "tests/game/libs/runtimetool/tool_logic/LogicTestSupport.h"

namespace logic_test {
namespace {

using Lines = std::vector<std::string>;

// Bone boxes of the fixture (world): lid_a (380, 290)-(420, 310), b_lid (400, 290)-(440, 310),
// eyelid (380, 390)-(420, 410), xlidx (380, 490)-(420, 510), other (380, 90)-(420, 110).
class RectLogicTest : public LogicTest {
protected:
    // Lies left of x 400, where b_lid begins, so lid_a is the only box that holds it.
    const engine::Vec2 kInLidA{390.f, 300.f};
    const engine::Vec2 kInEyelid{400.f, 400.f};
    const engine::Vec2 kOutside{600.f, 600.f};

    // Counts the particle systems in the layer but leaves out the logic's own particle, which is
    // not a burst.
    int burstsInLayer(OperateLogic* logic) const {
        int n = 0;
        for (engine::Node* child : layer->getChildren())
            if (dynamic_cast<engine::ParticleSystem*>(child) && child != logic->getParticle()) ++n;
        return n;
    }
};

TEST_F(RectLogicTest, RectanglesOfTheBonesWhoseNamesContainThePart) {
    auto* logic = logicOf<OperateLogic_rect>(makeTool("rects", patient));
    ASSERT_NE(logic, nullptr);
    std::vector<std::string> names;
    // The names come out sorted, and the same order settles overlaps: at (410, 300) b_lid wins
    // over lid_a.
    for (const auto& entry : logic->getRects()) names.push_back(entry.first);
    // At the start, the end and in the middle; "lid_none" shows nothing, "other" lacks the part.
    EXPECT_EQ(names, (std::vector<std::string>{"b_lid", "eyelid", "lid_a", "xlidx"}));
    EXPECT_EQ(logic->getRects().at("lid_a"), engine::Rect(380.f, 290.f, 40.f, 20.f));

    const struct {
        engine::Vec2 point;
        const char* name;
    } cases[] = {
        {{390.f, 300.f}, "lid_a"},   {{410.f, 300.f}, "b_lid"},  // both hold it: the name that sorts first
        {{420.f, 310.f}, "b_lid"},                               // lid_a's corner, inside b_lid too
        {{380.f, 290.f}, "lid_a"},                               // corner: edges count
        {{400.f, 400.f}, "eyelid"},  {{420.f, 510.f}, "xlidx"},
        {{400.f, 100.f}, "no_rect"}, {{379.9f, 300.f}, "no_rect"},
    };
    for (const auto& c : cases) EXPECT_EQ(logic->isInRect(c.point), c.name) << c.point.x << ", " << c.point.y;

    auto* all = logicOf<OperateLogic_rect>(makeTool("all_rects", patient));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->getRects().size(), 8u);  // an empty part is in every name; two bones show nothing
}

TEST_F(RectLogicTest, WithoutAnArmatureTheRectanglesStay) {
    QZTool* tool = makeTool("rects", patient);
    auto* logic = logicOf<OperateLogic_rect>(tool);
    ASSERT_NE(logic, nullptr);
    // Losing the target keeps the boxes already collected. The second tool below never had a
    // target, so it starts with none and answers "no_rect".
    tool->m_pToolBean->m_pTarget = nullptr;
    tool->setLogicData(tool->m_pToolBean);
    EXPECT_EQ(logic->getTarget(), nullptr);
    EXPECT_EQ(logic->getRects().size(), 4u);

    auto* none = logicOf<OperateLogic_rect>(makeTool("rects", nullptr));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->getRects().empty());
    EXPECT_EQ(none->isInRect(kInLidA), "no_rect");
}

TEST_F(RectLogicTest, RevealOnce) {
    auto* logic = logicOf<OperateLogic_rect>(makeTool("reveal", patient));
    ASSERT_NE(logic, nullptr);
    // The displays are made transparent first, since otherwise an opacity of 255 would prove
    // nothing.
    display("lid_a")->setOpacity(0);
    display("eyelid")->setOpacity(0);

    logic->touchMove(kOutside, kInLidA);  // the previous point decides
    EXPECT_TRUE(events.lines.empty());
    logic->touchMove(kInLidA, kInLidA);
    EXPECT_EQ(display("lid_a")->getOpacity(), 255);
    EXPECT_EQ(events.lines, Lines{"logic_done reveal lid_a"});
    // Revealing removes the bone's box, and that is what keeps it from being reported twice.
    EXPECT_EQ(logic->getRects().count("lid_a"), 0u);

    // Out and back in: lid_a is done; b_lid still holds part of that box.
    logic->touchMove(kOutside, kOutside);
    // With lid_a's box gone, no box holds x 390, so this move adds no event. Only the move over
    // eyelid does.
    logic->touchMove(kInLidA, kInLidA);
    logic->touchMove(kInEyelid, kInEyelid);
    EXPECT_EQ(events.lines, (Lines{"logic_done reveal lid_a", "logic_done reveal eyelid"}));
    EXPECT_EQ(display("eyelid")->getOpacity(), 255);
}

TEST_F(RectLogicTest, HideOnEveryMove) {
    auto* logic = logicOf<OperateLogic_rect>(makeTool("hide", patient));
    ASSERT_NE(logic, nullptr);
    for (int i = 0; i < 3; ++i) {
        // Restored in every round, so that each 0 is the work of that round's move.
        display("lid_a")->setOpacity(255);
        logic->touchMove(kInLidA, kInLidA);
        EXPECT_EQ(display("lid_a")->getOpacity(), 0);
    }
    EXPECT_EQ(events.lines, Lines(3, "logic_done hide lid_a"));
    // Unlike revealing, hiding keeps the box, so each move inside acts and reports again.
    EXPECT_EQ(logic->getRects().count("lid_a"), 1u);
    logic->touchMove(kOutside, kOutside);
    EXPECT_EQ(events.lines.size(), 3u);
}

TEST_F(RectLogicTest, FadeInStepsOfFiftyOne) {
    auto* logic = logicOf<Logic_8>(makeTool("fade", patient));
    ASSERT_NE(logic, nullptr);
    engine::Node* lid = display("lid_a");
    // One move short of a fade step: nothing may change yet. The next move takes 51 off 255,
    // leaving 204, and sets the counter back to 0.
    for (int i = 0; i < 41; ++i) logic->touchMove(kInLidA, kInLidA);
    EXPECT_EQ(lid->getOpacity(), 255);
    EXPECT_TRUE(events.lines.empty());
    EXPECT_EQ(burstsInLayer(logic), 0);

    logic->touchMove(kInLidA, kInLidA);  // the 42nd
    EXPECT_EQ(lid->getOpacity(), 204);
    EXPECT_EQ(events.lines, Lines{"logic_done fade lid_a"});
    EXPECT_EQ(burstsInLayer(logic), 1);
    EXPECT_EQ(logic->getStep(), 0);

    // Moves outside do not count; the next steps come every 42nd move inside.
    const int expected[] = {153, 102, 51, 0, 0};
    // Four more steps of 51 lead from 204 to 0. The fifth round finds nothing left to take away,
    // so the total is one earlier event plus four, not six.
    for (int opacity : expected) {
        logic->touchMove(kOutside, kOutside);
        for (int i = 0; i < 42; ++i) logic->touchMove(kInLidA, kInLidA);
        EXPECT_EQ(lid->getOpacity(), opacity);
    }
    EXPECT_EQ(events.lines.size(), 5u);  // none at 0

    step(1.0);  // the bursts end and remove themselves
    EXPECT_EQ(burstsInLayer(logic), 0);
}

TEST_F(RectLogicTest, FadeLeavesAFaintBoneAlone) {
    auto* logic = logicOf<Logic_8>(makeTool("fade", patient));
    ASSERT_NE(logic, nullptr);
    // An opacity of 50 is less than one step of 51, so it is left as it is, without event or
    // burst. Exactly 51 still fades to 0, as in the test above.
    display("lid_a")->setOpacity(50);
    for (int i = 0; i < 42; ++i) logic->touchMove(kInLidA, kInLidA);
    EXPECT_EQ(display("lid_a")->getOpacity(), 50);
    EXPECT_TRUE(events.lines.empty());
    EXPECT_EQ(burstsInLayer(logic), 0);
}

TEST_F(RectLogicTest, RevealByDraggingTheTool) {
    QZTool* tool = makeTool("reveal", patient);
    ASSERT_NE(tool, nullptr);
    display("eyelid")->setOpacity(0);
    stepFrames(1);
    touchDown(kToolAt);
    // Each step moves the finger by (15, -20). It passes y 500 at x 325, clear of the xlidx box,
    // which would also match, and enters eyelid only on step 20, as step 19 is at (385, 420).
    for (int i = 1; i <= 20; ++i) {
        touchMove(kToolAt + (kInEyelid - kToolAt) * (static_cast<float>(i) / 20.f));
        stepFrames(1);
    }
    // Since the previous point decides, arriving in the box is not enough; a further move starting
    // there reveals the bone. The second one checks that nothing is reported again.
    touchMove(kInEyelid + engine::Vec2(2.f, 0.f));
    touchMove(kInEyelid + engine::Vec2(4.f, 0.f));
    touchUp(kInEyelid);
    EXPECT_EQ(display("eyelid")->getOpacity(), 255);
    EXPECT_EQ(events.lines, Lines{"logic_done reveal eyelid"});
}

}  // namespace
}  // namespace logic_test
