/*
 * Checks actions that are built from other actions: sequences, repeats, spawns, targeted actions
 * and an eased sequence. Tests attach them to nodes, advance the director by seconds or by frames
 * at 60 frames a second, and then look at node state, call counts or marks. A mark carries the
 * frame in which its call ran, which pins down both order and timing. Nothing takes effect inside
 * runAction, so frame 1 is the earliest a call can show.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace engine;
using testing::ElementsAre;

namespace clinic {
namespace test {
namespace {

class ActionCompositeTest : public ActionTest {
protected:
    // Frames stepped since the test started its actions.
    unsigned long frame() const { return director()->getTotalFrames() - m_base; }
    // Call this before running the actions whose marks are checked. It makes the next step frame
    // 1, while without it the count would include frames stepped earlier.
    void startClock() { m_base = director()->getTotalFrames(); }

    // A call that writes "<name>@<frame>".
    CallFunc* mark(const std::string& name) {
        // The frame is read when the call runs, not when the action is made. The name is captured
        // by copy because the action outlives this function's argument.
        return CallFunc::create([this, name] { marks.push_back(name + "@" + std::to_string(frame())); });
    }

    // Filled in the order the calls run, so comparing the whole list also catches a missing, extra
    // or swapped call.
    std::vector<std::string> marks;

private:
    unsigned long m_base = 0;
};

TEST_F(ActionCompositeTest, SequenceRunsInstantsInTheStepThatEndsTheIntervalBefore) {
    startClock();
    node->runAction(Sequence::create(DelayTime::create(0.5f), mark("a"), mark("b"), DelayTime::create(0.5f),
                                     mark("c"), nullptr));
    node->runAction(Sequence::create(DelayTime::create(0.f), mark("zero"), nullptr));
    EXPECT_TRUE(marks.empty());
    // Two seconds is twice what the longer sequence needs, so a call that wrongly ran again would
    // appear in the list.
    step(2.0);
    EXPECT_THAT(marks, ElementsAre("zero@1", "a@30", "b@30", "c@60"));
}

TEST_F(ActionCompositeTest, SequenceMembersStartWhenReached) {
    node->setPosition(0, 0);
    // The move-to starts from wherever the first member left the node.
    node->runAction(
        Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), MoveTo::create(0.5f, Vec2(100, 100)), nullptr));
    // 45 frames are the 30 of the first move plus half of the second. Had MoveTo taken its start
    // at runAction, from (0, 0), x would be 50 here instead of 100.
    stepFrames(45);
    EXPECT_NEAR(node->getPositionX(), 100.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50.f, 1e-3);
    stepFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

TEST_F(ActionCompositeTest, CallAfterRemoveSelfStillRunsWithTheTargetAlive) {
    bool destroyed = false;
    TrackedNode* counter = TrackedNode::make(&destroyed);
    scene->addChild(counter);
    bool parentWasGone = false;
    bool aliveInCall = false;
    int calls = 0;
    startClock();
    // 0.7 s and 0.3 s end together at frame 60. The removal and the call both run in that step, so
    // the call sees a node that has left the scene but is still held by its running action.
    counter->runAction(Sequence::create(DelayTime::create(0.7f), FadeOut::create(0.3f), RemoveSelf::create(),
                                        CallFunc::create([&] {
                                            ++calls;
                                            parentWasGone = counter->getParent() == nullptr;
                                            // The destroyed flag is tested first, so the opacity
                                            // is not read from a node that is already gone.
                                            aliveInCall = !destroyed && counter->getOpacity() == 0;
                                            marks.push_back("call@" + std::to_string(frame()));
                                        }),
                                        nullptr));
    step(2.0);
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(marks, ElementsAre("call@60"));
    EXPECT_TRUE(parentWasGone);
    EXPECT_TRUE(aliveInCall);
    // Once the sequence is over nothing holds the node any more, so counter must not be used after
    // the step.
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionCompositeTest, RemoveSelfWithoutCleanupKeepsOtherActions) {
    // The scene gives up its reference when the node is removed. This one keeps the node valid for
    // the checks below.
    RefPtr<Node> keep(node);
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    // With false the node leaves its parent but keeps its actions, so the MoveBy is the one still
    // counted.
    node->runAction(RemoveSelf::create(false));
    stepFrames(1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionCompositeTest, RepeatCallsExactlyNTimes) {
    struct Case {
        unsigned int times;
        float delay;
    };
    // The last two rows are the edge cases: rounds of no length at all, and rounds exactly one
    // frame long.
    for (const Case& c :
         {Case{1, 0.1f}, Case{3, 0.25f}, Case{20, 0.05f}, Case{2, 0.f}, Case{3, 1.f / 60.f}}) {
        int calls = 0;
        Node* n = addNode();
        n->runAction(Repeat::create(
            Sequence::create(DelayTime::create(c.delay), CallFunc::create([&] { ++calls; }), nullptr),
            c.times));
        // Halfway through the second round only the first round has called.
        if (c.times > 1 && c.delay > 0.05f) {
            // Only the row of 3 rounds of 0.25 s gets here. It stops at 0.375 s, past the first
            // call at 0.25 s and short of the second at 0.5 s.
            step(c.delay * 1.5);
            EXPECT_EQ(calls, 1) << c.times << " x " << c.delay;
        }
        // The extra second gives a surplus round time to show up as a call too many.
        step(c.times * c.delay + 1.0);
        EXPECT_EQ(calls, static_cast<int>(c.times)) << c.times << " x " << c.delay;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST_F(ActionCompositeTest, RepeatOfAMoveRepeatsTheWholeMove) {
    node->setPosition(0, 0);
    node->runAction(Repeat::create(MoveBy::create(0.2f, Vec2(10, 0)), 3));
    // 18 frames are 0.3 s, one and a half rounds of 0.2 s, so x is 10 + 5. The second 18 complete
    // the third round at 30, because each round starts where the last one ended.
    stepFrames(18);
    EXPECT_NEAR(node->getPositionX(), 15.f, 1e-3);
    stepFrames(18);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionCompositeTest, RepeatForeverCarriesTimeIntoTheNextRound) {
    int calls = 0;
    int fastCalls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; }), nullptr)));
    // Rounds shorter than a frame catch up within the step.
    Node* fast = addNode();
    fast->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.005f), CallFunc::create([&] { ++fastCalls; }), nullptr)));
    Node* spinner = addNode();
    spinner->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
    step(3.0);
    EXPECT_EQ(calls, 12);
    // 3 s hold 600 rounds of 0.005 s, a little over three per frame. Dropping the remainder at
    // each step would leave only about 540. The tolerance of 1 allows for float rounding.
    EXPECT_NEAR(fastCalls, 600, 1);
    EXPECT_NEAR(spinner->getRotation(), 1080.f, 0.1f);
    stepFrames(30);
    // Half a second more adds 180 degrees to 1080. The rotation keeps growing and is not wrapped
    // at 360.
    EXPECT_NEAR(spinner->getRotation(), 1260.f, 0.1f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    step(1.0);
    // 12 calls after 3 s and two more in the next half second. The second stepped after
    // stopAllActions adds none.
    EXPECT_EQ(calls, 14);
}

TEST_F(ActionCompositeTest, SpawnLastsAsLongAsItsLongestMember) {
    node->setPosition(0, 0);
    int calls = 0;
    node->runAction(Spawn::create(MoveBy::create(1.f, Vec2(100, 0)), ScaleTo::create(0.5f, 2.f),
                                  CallFunc::create([&] { ++calls; }), nullptr));
    stepFrames(1);
    EXPECT_EQ(calls, 1);
    stepFrames(29);
    // At frame 30 the scale has finished while the move is halfway. The spawn itself must last
    // until frame 60, and its call must not run again.
    EXPECT_EQ(node->getScale(), 2.f);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3);
    stepFrames(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(1);
    EXPECT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionCompositeTest, TargetedActionSpansTwoNodes) {
    bool boxDestroyed = false;
    TrackedNode* box = TrackedNode::make(&boxDestroyed);
    scene->addChild(box);
    startClock();
    node->runAction(Sequence::create(ScaleTo::create(0.2f, 2.f),
                                     TargetedAction::create(box, ScaleTo::create(0.2f, 3.f)), mark("done"),
                                     nullptr));
    // The box leaves the scene meanwhile; the action keeps it alive until it is done.
    box->removeFromParent();
    step(1.0);
    // Still 2, so the scale to 3 went to the box and not to the node that runs the sequence.
    EXPECT_EQ(node->getScale(), 2.f);
    // Both scales count towards the sequence: 0.2 s + 0.2 s is 24 frames.
    EXPECT_THAT(marks, ElementsAre("done@24"));
    EXPECT_TRUE(boxDestroyed);
}

TEST_F(ActionCompositeTest, EasedSequenceOvershootsAndEndsExactly) {
    node->setPosition(0, 0);
    // The easing covers the sequence as a whole, so the sequence is handed progress below 0 and
    // above 1. It has to pass that on to its members unclamped for the node to leave the range 0
    // to 20.
    node->runAction(EaseBackInOut::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(10, 0)), nullptr)));
    float lowest = 0.f, highest = 0.f;
    // Stops one frame short of the end, so that the last step can be checked on its own for
    // landing exactly on 20.
    for (int i = 0; i < 59; ++i) {
        stepFrames(1);
        lowest = std::min(lowest, node->getPositionX());
        highest = std::max(highest, node->getPositionX());
    }
    EXPECT_LT(lowest, -1.f);
    EXPECT_GT(highest, 21.f);
    stepFrames(1);
    EXPECT_EQ(node->getPositionX(), 20.f);
}

}  // namespace
}  // namespace test
}  // namespace clinic
