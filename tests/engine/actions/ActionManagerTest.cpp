/*
 * Runs actions on nodes of a live scene and checks what the action manager does with them when
 * nodes are paused, hidden, taken off stage, cleaned up or destroyed. Nothing moves by itself: a
 * test starts actions, advances the engine by seconds or by frames, and then reads positions,
 * opacity, callback counts or the number of running actions. The fixture supplies the scene and
 * one node in it. Thirty frames count as half a second here, and the expected positions follow
 * from that.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace engine;
using testing::ElementsAre;

namespace clinic {
namespace test {
namespace {

using ActionManagerTest = ActionTest;

TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    // Two endless actions get the same tag, so the lookup has a choice to make: it returns pulse,
    // which was started first.
    Action* pulse = node->runAction(RepeatForever::create(ScaleBy::create(0.3f, 1.2f)));
    pulse->setTag(1952);
    Action* fade = node->runAction(FadeTo::create(0.85f, 25));
    fade->setTag(1949);
    Action* again = node->runAction(RepeatForever::create(RotateBy::create(1.f, 10.f)));
    again->setTag(1952);
    EXPECT_EQ(node->getActionByTag(1952), pulse);
    EXPECT_EQ(node->getActionByTag(1949), fade);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);

    // Stopping by tag removes the first with that tag; the manager can remove all of them.
    node->stopActionByTag(1952);
    EXPECT_EQ(node->getActionByTag(1952), again);
    // The counts go 3, then 2 after the stop by tag, then 1 here, since only fade is left with its
    // own tag.
    director()->getActionManager()->removeAllActionsByTag(1952, node);
    EXPECT_EQ(node->getActionByTag(1952), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(fade);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Frames also have to pass without trouble once a node's last action is gone.
    stepFrames(2);
}

TEST_F(ActionManagerTest, ActionsRunOnHiddenNodesAndWhileTimersArePaused) {
    node->setVisible(false);
    // This pauses the node's timers only. Actions are not held by it, so the move covers its full
    // 30 units in half a second.
    director()->getScheduler()->pauseTarget(node);
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    step(0.5);
    EXPECT_EQ(node->getPositionX(), 30.f);
}

TEST_F(ActionManagerTest, NodePauseHoldsActionsAndResumeContinues) {
    node->setPosition(0, 0);
    Node* child = Node::create();
    node->addChild(child);
    node->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    child->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    // Half of the one-second move has passed, so both nodes stand at 30 when the parent is paused.
    stepFrames(30);
    node->pause();
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    // Not recursive: the child goes on.
    EXPECT_EQ(child->getPositionX(), 60.f);
    // Actions run on a paused node wait too.
    node->runAction(ScaleTo::create(0.f, 3.f));
    // A scale of zero duration would be finished after one frame, so a scale still at 1 shows that
    // it has not been stepped.
    stepFrames(1);
    EXPECT_EQ(node->getScale(), 1.f);
    node->resume();
    stepFrames(1);
    EXPECT_EQ(node->getScale(), 3.f);
    // With the frame just before, 31 frames follow the resume. The move had 30 left, so it ends on
    // exactly 60.
    stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 60.f);
}

TEST_F(ActionManagerTest, OffStageNodesStartPausedAndRunOnceTheyEnter) {
    RefPtr<Node> later = Node::create();
    int calls = 0;
    later->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }), nullptr));
    // Twice the delay goes by without a call, because a node outside the running scene has its
    // actions paused.
    step(1.0);
    EXPECT_EQ(calls, 0);
    scene->addChild(later.get());
    step(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionManagerTest, CleanupStopsActionsForGood) {
    int calls = 0;
    Node* child = Node::create();
    node->addChild(child);
    child->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }), nullptr)));
    // The scene's hold ends with the removal. This one keeps the node, and the child below it,
    // alive until the node is added again.
    RefPtr<Node> keep(node);
    node->removeFromParent();  // with cleanup, recursively
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    scene->addChild(node);
    // A surviving action would have fired about ten times in this second, once per 0.1 s.
    // Returning to the scene does not bring it back.
    step(1.0);
    EXPECT_EQ(calls, 0);
    // Re-added nodes take new actions.
    child->runAction(CallFunc::create([&] { ++calls; }));
    stepFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionManagerTest, ActionsRunFromACallbackFirstStepNextFrame) {
    std::vector<unsigned long> frames;
    // If the outer callback runs in frame 10, the inner action it starts runs in frame 11. The
    // third frame shows that neither runs twice.
    node->runAction(CallFunc::create([&] {
        frames.push_back(director()->getTotalFrames());
        node->runAction(CallFunc::create([&] { frames.push_back(director()->getTotalFrames()); }));
    }));
    stepFrames(3);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(ActionManagerTest, ACallbackMayStopOrDestroyWhatIsBeingStepped) {
    bool destroyed = false;
    TrackedNode* victim = TrackedNode::make(&destroyed);
    scene->addChild(victim);
    // The autorelease pool drops its hold at the end of the frame. With that hold left, the check
    // inside the callback would pass whatever the manager did.
    stepFrames(1);  // only the scene holds it now
    Node* sibling = addNode();
    int siblingSteps = 0;
    int laterSteps = 0;
    // In one step: the victim's first action destroys it; its second action was stopped with
    // it and must not run; a sibling's action that the callback stops must not run either.
    victim->runAction(CallFunc::create([&] {
        sibling->stopAllActions();
        victim->removeFromParent();
        // The scene has let go, but the victim must outlive the callback of its own action that is
        // still running.
        EXPECT_FALSE(destroyed);
    }));
    victim->runAction(CallFunc::create([&] { ++laterSteps; }));
    sibling->runAction(CallFunc::create([&] { ++siblingSteps; }));
    Node* bystander = addNode();
    bystander->setPosition(0, 0);
    bystander->runAction(MoveBy::create(0.1f, Vec2(6, 0)));
    // The bystander needs 0.1 s, or six frames, for 6 units, so one frame takes it to 1.
    stepFrames(1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(laterSteps, 0);
    EXPECT_EQ(siblingSteps, 0);
    // Other targets are stepped as usual in that frame.
    EXPECT_NEAR(bystander->getPositionX(), 1.f, 1e-3);

    // An action stopping itself in its own callback.
    int calls = 0;
    // Declared before the action exists so that the lambda can capture it by reference. It is set
    // by the time the callback runs, since no frame is stepped until later.
    Action* self = nullptr;
    self =
        node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                                                   ++calls;
                                                                   node->stopAction(self);
                                                               }),
                                                               nullptr)));
    step(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ATargetIsKeptAliveWhileItHasActions) {
    bool destroyed = false;
    TrackedNode* loose = TrackedNode::make(&destroyed);
    scene->addChild(loose);
    loose->runAction(Sequence::create(DelayTime::create(0.2f), FadeOut::create(0.1f), nullptr));
    // Removed without cleanup and held by nobody else: its action keeps it (paused off stage).
    loose->removeFromParentAndCleanup(false);
    // Longer than the whole 0.3 s sequence, yet the sequence does not finish while off stage, so
    // it still holds the node. That hold is what keeps the raw pointer usable below.
    step(0.5);
    EXPECT_FALSE(destroyed);
    scene->addChild(loose);
    step(0.5);
    EXPECT_EQ(loose->getOpacity(), 0);
    EXPECT_EQ(loose->getNumberOfRunningActions(), 0u);
    // Done: only the scene holds it now.
    loose->removeFromParentAndCleanup(false);
    // The finished sequence no longer holds the node, so this removal destroys it at once, without
    // waiting for a frame.
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, RefusesBadCalls) {
    ActionManager* am = director()->getActionManager();
    // Neither call with a null may register anything: the count of 1 further down is the action
    // named once alone.
    am->addAction(nullptr, node, false);
    am->addAction(DelayTime::create(1.f), nullptr, false);
    Action* once = DelayTime::create(1.f);
    node->runAction(once);
    // An action belongs to one target at a time. The second node is refused with a log line, and
    // the first keeps its action.
    addNode()->runAction(once);
    EXPECT_TRUE(logContains("already running"));
    EXPECT_EQ(am->getNumberOfRunningActions(), 1u);
    am->removeAction(nullptr);
    am->removeAllActionsFromTarget(nullptr);
    stepFrames(1);
}

}  // namespace
}  // namespace test
}  // namespace clinic
