/*
 * Checks the single kinds of action: what each does to a node halfway and at its end, when it
 * starts and finishes, and how it reverses, clones, combines and handles bad arguments. Most tests
 * walk a table of cases, giving each a fresh node in a known start state, running one action and
 * stepping at 60 frames a second. Expected states are written as changes to that start state, so a
 * property the action should leave alone is compared as well. Actions are made through factories
 * in the tables, so each case creates its own when its turn comes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace engine;

namespace clinic {
namespace test {
namespace {

// What a node looks like, for comparing against expected states.
struct State {
    float x, y, rotation, scaleX, scaleY;
    int opacity;
    Color3B color;
    bool visible;
};

State stateOf(const Node* n) {
    // The values are matched to the fields by position, so this order must follow the declaration
    // of State.
    return {n->getPositionX(), n->getPositionY(), n->getRotation(), n->getScaleX(),
            n->getScaleY(),    n->getOpacity(),   n->getColor(),    n->isVisible()};
}

// Uses EXPECT throughout, so one run reports all the properties that are off. The text in what
// tells which table row failed.
void expectState(const State& want, const Node* n, const std::string& what) {
    State got = stateOf(n);
    EXPECT_NEAR(want.x, got.x, 1e-3) << what;
    EXPECT_NEAR(want.y, got.y, 1e-3) << what;
    EXPECT_NEAR(want.rotation, got.rotation, 1e-3) << what;
    EXPECT_NEAR(want.scaleX, got.scaleX, 1e-4) << what;
    EXPECT_NEAR(want.scaleY, got.scaleY, 1e-4) << what;
    // Opacity is a whole number but halfway values need not be: from 200 to 255 the middle is
    // 227.5, listed as 228. A difference of 1 lets either rounding pass.
    EXPECT_NEAR(want.opacity, got.opacity, 1) << what;
    EXPECT_EQ(want.color, got.color) << what;
    EXPECT_EQ(want.visible, got.visible) << what;
}

// Every node starts at (10, 20), rotation 350, scale (2, 0.5), opacity 200, colour (0, 100, 200).
const State kStart{10.f, 20.f, 350.f, 2.f, 0.5f, 200, Color3B(0, 100, 200), true};

// Works on a copy of kStart, so a case names only the properties its action changes and expects
// the rest as they were.
State with(std::function<void(State&)> change) {
    State s = kStart;
    change(s);
    return s;
}

struct IntervalCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;  // every action lasts 1 s
    // Every row is checked at frame 30 and frame 60, so an action of another length would fail.
    State half;                               // after 0.5 s
    State end;
};

class ActionKindsTest : public ActionTest {
protected:
    void SetUp() override {
        // The base goes first, since reset() begins by removing the node that the base has set up.
        ActionTest::SetUp();
        reset();
    }

    // A fresh node in the start state, for the next case of a table.
    void reset() {
        // From here on node is a different object. A pointer to the old one must not be kept
        // across a reset.
        node->removeFromParent();
        node = addNode();
        node->setPosition(kStart.x, kStart.y);
        node->setRotation(kStart.rotation);
        node->setScale(kStart.scaleX, kStart.scaleY);
        // The cast would silently wrap a value outside 0 to 255, so kStart has to stay within that
        // range.
        node->setOpacity(static_cast<std::uint8_t>(kStart.opacity));
        node->setColor(kStart.color);
    }
};

TEST_F(ActionKindsTest, IntervalKindsReachHalfwayAndEndValues) {
    const std::vector<IntervalCase> cases = {
        {"MoveTo", [] { return MoveTo::create(1.f, Vec2(110, -80)); }, with([](State& s) {
             // Half of the way from (10, 20) to (110, -80). MoveBy below covers the same path by
             // its offset of (100, -100), so both rows expect the same states.
             s.x = 60;
             s.y = -30;
         }),
         with([](State& s) {
             s.x = 110;
             s.y = -80;
         })},
        {"MoveBy", [] { return MoveBy::create(1.f, Vec2(100, -100)); }, with([](State& s) {
             s.x = 60;
             s.y = -30;
         }),
         with([](State& s) {
             s.x = 110;
             s.y = -80;
         })},
        // 350 to 10 goes the short way, through 360.
        {"RotateTo", [] { return RotateTo::create(1.f, 10.f); }, with([](State& s) { s.rotation = 360; }),
         with([](State& s) { s.rotation = 10; })},
        {"RotateBy", [] { return RotateBy::create(1.f, -60.f); }, with([](State& s) { s.rotation = 320; }),
         with([](State& s) { s.rotation = 290; })},
        {"ScaleTo uniform", [] { return ScaleTo::create(1.f, 1.f); }, with([](State& s) {
             // Each axis runs from its own start to the common target: 2 to 1 passes 1.5, and 0.5
             // to 1 passes 0.75.
             s.scaleX = 1.5f;
             s.scaleY = 0.75f;
         }),
         with([](State& s) {
             s.scaleX = 1;
             s.scaleY = 1;
         })},
        {"ScaleTo x y", [] { return ScaleTo::create(1.f, 1.f, 1.f); }, with([](State& s) {
             s.scaleX = 1.5f;
             s.scaleY = 0.75f;
         }),
         with([](State& s) {
             s.scaleX = 1;
             s.scaleY = 1;
         })},
        {"ScaleBy", [] { return ScaleBy::create(1.f, 1.2f); }, with([](State& s) {
             // The factor applies to each axis's own start. Halfway it has grown to 1.1, giving 2
             // x 1.1 = 2.2 and 0.5 x 1.1 = 0.55, and at the end 1.2 gives 2.4 and 0.6.
             s.scaleX = 2.2f;
             s.scaleY = 0.55f;
         }),
         with([](State& s) {
             s.scaleX = 2.4f;
             s.scaleY = 0.6f;
         })},
        {"FadeIn", [] { return FadeIn::create(1.f); }, with([](State& s) { s.opacity = 228; }),
         with([](State& s) { s.opacity = 255; })},
        {"FadeOut", [] { return FadeOut::create(1.f); }, with([](State& s) { s.opacity = 100; }),
         with([](State& s) { s.opacity = 0; })},
        {"FadeTo", [] { return FadeTo::create(1.f, 25); }, with([](State& s) { s.opacity = 113; }),
         with([](State& s) { s.opacity = 25; })},
        {"TintTo", [] { return TintTo::create(1.f, 200, 100, 0); },
         with([](State& s) { s.color = Color3B(100, 100, 100); }),
         with([](State& s) { s.color = Color3B(200, 100, 0); })},
        // Two jumps of height 30: at half time the first arc has landed.
        {"JumpBy", [] { return JumpBy::create(1.f, Vec2(100, 0), 30.f, 2); },
         with([](State& s) { s.x = 60; }), with([](State& s) { s.x = 110; })},
        // One jump: at half time the arc is at its top.
        {"JumpTo", [] { return JumpTo::create(1.f, Vec2(110, 20), 30.f, 1); }, with([](State& s) {
             // y starts and ends at 20, so the top of the arc is 20 + 30 = 50. In the dipping row
             // the straight path is at 70 by half time and the height of -40 takes it down to 30.
             s.x = 60;
             s.y = 50;
         }),
         with([](State& s) { s.x = 110; })},
        {"JumpTo dipping", [] { return JumpTo::create(1.f, Vec2(10, 120), -40.f, 1); },
         with([](State& s) { s.y = 30; }), with([](State& s) { s.y = 120; })},
        {"DelayTime", [] { return DelayTime::create(1.f); }, kStart, kStart},
    };
    for (const auto& c : cases) {
        reset();
        FiniteTimeAction* action = c.make();
        // Fatal, because the next line would hand a null action to the node.
        ASSERT_NE(action, nullptr) << c.name;
        node->runAction(action);
        // Nothing changes inside runAction.
        expectState(kStart, node, std::string(c.name) + " at run");
        stepFrames(30);
        expectState(c.half, node, std::string(c.name) + " halfway");
        // Frame 59 is the last at which a 1 s action must still be running. The single step after
        // it has to both reach the end value and finish the action.
        stepFrames(29);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << c.name << " ends early";
        stepFrames(1);
        // For RotateTo this also checks the final angle: it passes 360 halfway but must end on 10,
        // not 370.
        expectState(c.end, node, std::string(c.name) + " at the end");
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name << " is not done after its duration";
    }
}

TEST_F(ActionKindsTest, ToActionsEndExactlyOnTheirValues) {
    node->setPosition(0.1f, 0.7f);
    // 0.37 s is 22.2 frames, so the end falls between two steps and the last one overshoots it.
    // The action has to stop at its end, and the checks below allow no rounding error at all.
    node->runAction(MoveTo::create(0.37f, Vec2(123.456f, -98.765f)));
    node->runAction(ScaleTo::create(0.37f, 0.333f, 1.777f));
    node->runAction(RotateTo::create(0.37f, 123.4f));
    step(1.0);
    EXPECT_EQ(node->getPosition(), Vec2(123.456f, -98.765f));
    EXPECT_EQ(node->getScaleX(), 0.333f);
    EXPECT_EQ(node->getScaleY(), 1.777f);
    EXPECT_EQ(node->getRotation(), 123.4f);
}

TEST_F(ActionKindsTest, InstantKindsApplyAtTheNextStep) {
    struct InstantCase {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        // Tells whether the action has taken effect. It must be false for the start state, or the
        // check before the first step would fail.
        std::function<bool(const Node*)> applied;
    };
    // The rows with 0 s are interval actions without length. They have to behave like the instant
    // ones and be finished after one step.
    const std::vector<InstantCase> cases = {
        {"Hide", [] { return Hide::create(); }, [](const Node* n) { return !n->isVisible(); }},
        {"ToggleVisibility", [] { return ToggleVisibility::create(); },
         [](const Node* n) { return !n->isVisible(); }},
        {"Place", [] { return Place::create(Vec2(5, 6)); },
         [](const Node* n) { return n->getPosition() == Vec2(5, 6); }},
        {"MoveTo 0 s", [] { return MoveTo::create(0.f, Vec2(5, 6)); },
         [](const Node* n) { return n->getPosition() == Vec2(5, 6); }},
        {"ScaleTo 0 s", [] { return ScaleTo::create(0.f, 3.f); },
         [](const Node* n) { return n->getScaleX() == 3.f; }},
        {"FadeOut 0 s", [] { return FadeOut::create(0.f); },
         [](const Node* n) { return n->getOpacity() == 0; }},
    };
    for (const auto& c : cases) {
        reset();
        node->runAction(c.make());
        // Looks at the node after runAction but before any step, so an action that applies itself
        // at once is caught here.
        EXPECT_FALSE(c.applied(node)) << c.name << " applied inside runAction";
        stepFrames(1);
        EXPECT_TRUE(c.applied(node)) << c.name << " not applied at the next step";
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
    }

    // Show after Hide, and the calls.
    node->setVisible(false);
    Node* seen = nullptr;
    int calls = 0;
    node->runAction(Show::create());
    node->runAction(CallFunc::create([&] { ++calls; }));
    // CallFuncN hands its function the node that the action runs on, which is compared with node
    // below.
    node->runAction(CallFuncN::create([&](Node* n) { seen = n; }));
    EXPECT_EQ(calls, 0);
    stepFrames(1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, node);
    // A finished call must not run again in later steps.
    stepFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionKindsTest, RelativeReversesReturnToTheStart) {
    const std::vector<std::pair<const char*, std::function<FiniteTimeAction*()>>> cases = {
        {"MoveBy", [] { return MoveBy::create(0.3f, Vec2(40, -25)); }},
        {"RotateBy", [] { return RotateBy::create(0.6f, 60.f); }},
        {"ScaleBy", [] { return ScaleBy::create(0.3f, 1.2f); }},
        {"ScaleBy x y", [] { return ScaleBy::create(0.4f, 1.2f, 0.833333f); }},
        {"JumpBy", [] { return JumpBy::create(0.5f, Vec2(0, 0), 30.f, 2); }},
        {"FadeIn", [] { return FadeIn::create(0.3f); }},
        {"Sequence",
         [] {
             // To come back to the start, reversing a sequence has to reverse each member. The two
             // members here change different properties, so one left out would show.
             return Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), RotateBy::create(0.2f, 30.f),
                                     nullptr);
         }},
        {"Eased", [] { return EaseSineOut::create(MoveBy::create(0.4f, Vec2(-30, 7))); }},
    };
    for (const auto& c : cases) {
        reset();
        // Taken from the node itself, so the comparison is with the values it really held before
        // the action ran.
        const State before = stateOf(node);
        FiniteTimeAction* forward = c.second();
        // Made before forward has run, so a reverse can rely only on the action's own arguments
        // and not on where the node started.
        FiniteTimeAction* back = forward->reverse();
        ASSERT_NE(back, nullptr) << c.first;
        EXPECT_FLOAT_EQ(back->getDuration(), forward->getDuration()) << c.first;
        node->runAction(Sequence::create(forward, back, nullptr));
        // The longest pair is RotateBy with 0.6 s each way, 1.2 s in all, so 2 s finishes every
        // row.
        step(2.0);
        State want = before;
        // The node fades from 200 to 255 and then all the way out, so it cannot return to 200.
        if (std::string(c.first) == "FadeIn") want.opacity = 0;  // FadeIn's reverse is FadeOut
        expectState(want, node, c.first);
    }
}

TEST_F(ActionKindsTest, AbsoluteKindsHaveNoReverse) {
    // These kinds know their target but not, before running, the value they will start from, so
    // there is nothing to go back to.
    EXPECT_EQ(MoveTo::create(1.f, Vec2())->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1.f, 2.f)->reverse(), nullptr);
    EXPECT_EQ(RotateTo::create(1.f, 2.f)->reverse(), nullptr);
    EXPECT_EQ(TintTo::create(1.f, Color3B::RED)->reverse(), nullptr);
    EXPECT_TRUE(logContains("MoveTo has no reverse"));
    // A sequence skips the missing reverse instead of failing.
    Sequence* s =
        Sequence::create(MoveTo::create(1.f, Vec2()), MoveBy::create(1.f, Vec2(1, 0)), nullptr)->reverse();
    ASSERT_NE(s, nullptr);
    // Only the reversed MoveBy is left.
    EXPECT_EQ(s->getActionCount(), 1u);
}

TEST_F(ActionKindsTest, ConcurrentMoveBysAddUp) {
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    node->runAction(MoveBy::create(0.5f, Vec2(0, 50)));
    node->runAction(JumpBy::create(0.25f, Vec2(-20, 0), 10.f, 1));
    // At 0.5 s the long move has given 50 and the finished jump -20, so x is 30. The jump's arc is
    // back at 0, which leaves y with the 50 of the second move. If each action wrote start plus
    // progress, the last to run would wipe out the others.
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50.f, 1e-3);
    // The game moving the node meanwhile is kept too.
    node->setPositionY(0.f);
    stepFrames(30);
    // The remaining half of the long move adds 50 to 30. The other two actions are over, so y
    // stays where the test put it.
    EXPECT_NEAR(node->getPositionX(), 80.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0.f, 1e-3);
}

TEST_F(ActionKindsTest, EasingShapesProgressAndKeepsTheEnds) {
    struct EaseCase {
        const char* name;
        // Puts the easing around a move of 100, so the x position reads directly as progress in
        // percent.
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float quarter, half;  // eased progress at t = 0.25 and 0.5
    };
    // The values follow from the curves. EaseIn with rate 2 squares the time, 0.25 x 0.25 =
    // 0.0625, and EaseOut takes the root, 0.5. EaseBounceIn mirrors EaseBounceOut, so at half time
    // it is 1 - 0.765625 = 0.234375.
    const std::vector<EaseCase> cases = {
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.076120f, 0.292893f},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.382683f, 0.707107f},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.146447f, 0.5f},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.472656f, 0.765625f},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.027344f, 0.234375f},
        // Pulls back below the start first.
        {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, -0.0996f, 0.5f},
        {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2.f); }, 0.0625f, 0.25f},
        {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2.f); }, 0.5f, 0.707107f},
    };
    for (const auto& c : cases) {
        reset();
        node->setPosition(0, 0);
        node->runAction(c.wrap(MoveBy::create(1.f, Vec2(100, 0))));
        stepFrames(15);
        // A tolerance of 0.05 on a move of 100 is 0.0005 of progress, enough for the rounded table
        // values.
        EXPECT_NEAR(node->getPositionX(), 100.f * c.quarter, 0.05f) << c.name;
        stepFrames(15);
        EXPECT_NEAR(node->getPositionX(), 100.f * c.half, 0.05f) << c.name;
        stepFrames(30);
        // Compared exactly: whatever the curve does on the way, it has to finish on the full move.
        EXPECT_EQ(node->getPositionX(), 100.f) << c.name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionKindsTest, SpeedScalesTime) {
    node->setPosition(0, 0);
    node->runAction(Speed::create(MoveBy::create(1.f, Vec2(60, 0)), 2.f));
    // At speed 2, 15 frames count as 0.5 s of the inner move, which is half of 60. The whole move
    // is over after 30 frames instead of 60.
    stepFrames(15);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    stepFrames(15);
    EXPECT_EQ(node->getPositionX(), 60.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionKindsTest, ClonesRunIndependently) {
    Node* other = addNode();
    node->setPosition(0, 0);
    other->setPosition(0, 0);
    FiniteTimeAction* a =
        Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), ScaleTo::create(0.5f, 3.f), nullptr);
    node->runAction(a);
    stepFrames(30);
    // Cloned while the original is halfway, with its first move done. The clone must start from
    // the beginning on its own node, or other would miss the move by 10.
    other->runAction(a->clone());
    // 60 frames are exactly what the clone needs, and more than the 30 the original has left.
    step(1.0);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_EQ(other->getPosition(), Vec2(10, 0));
    EXPECT_EQ(other->getScaleX(), 3.f);
}

TEST_F(ActionKindsTest, BadArgumentsAreLoggedNotFatal) {
    // A wrapper without an inner action, or without a target, cannot be built: create() returns
    // null, so a caller has to check before running it.
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseSineOut::create(nullptr), nullptr);
    EXPECT_EQ(Speed::create(nullptr, 1.f), nullptr);
    EXPECT_EQ(TargetedAction::create(nullptr, DelayTime::create(1.f)), nullptr);
    // A negative duration acts as 0.
    node->runAction(MoveTo::create(-1.f, Vec2(3, 4)));
    stepFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
    EXPECT_TRUE(logContains("action duration"));
    // Null members of a sequence are skipped.
    int calls = 0;
    // A null also closes the argument list, so this checks that a null in first place is passed
    // over and does not end the list before the call.
    node->runAction(Sequence::create(nullptr, CallFunc::create([&] { ++calls; }), nullptr));
    stepFrames(1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace test
}  // namespace clinic
