/*
 * Checks the node tree: child order and lookup, reference counts, the enter, exit and cleanup
 * passes, and how timers and actions follow a node on and off stage. Probes write their life-cycle
 * events to the fixture's journal, while timers count their calls in captured variables, and
 * stepped frames then show what still fires. Two rules run through the tests: timers wait while
 * their node is off stage, and cleanup removes them where a removal without cleanup only pauses
 * them. Once a frame has drained the pool, the parent may hold the last reference, so tests that
 * go on using a removed node keep a RefPtr to it.
 */
#include <gmock/gmock.h>

#include "engine/actions/ActionTransform.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/engine/scene/Probe.h"
#include "tests/support/EngineTest.h"

using engine::Node;
using engine::RefPtr;
using engine::Vec2;
using testing::ElementsAre;

namespace clinic {
namespace test {
namespace {

class NodeTreeTest : public EngineTest {
protected:
    Journal journal;
    Probe* probe(const std::string& name) { return Probe::make(&journal, name); }

    static std::vector<std::string> childNames(const Node* parent) {
        std::vector<std::string> out;
        for (const Node* c : parent->getChildren()) out.push_back(c->getName());
        return out;
    }
};

TEST_F(NodeTreeTest, ChildrenAreOrderedByZThenArrival) {
    RefPtr<Node> root = Node::create();
    struct Add {
        const char* name;
        int z;
    };
    for (const Add& a : {Add{"a", 0}, Add{"b", -1}, Add{"c", 0}, Add{"d", 5}, Add{"e", -1}, Add{"f", 0}}) {
        Node* n = Node::create();
        root->addChild(n, a.z, a.name);
    }
    // The two with z -1 come first (b, e), then the three with z 0 (a, c, f), then d with z 5;
    // within one z the order of adding decides.
    EXPECT_THAT(childNames(root.get()), ElementsAre("b", "e", "a", "c", "f", "d"));

    // A z change re-sorts; the child counts as arriving now, so it goes after its new peers.
    root->getChildByName("a")->setLocalZOrder(-1);
    // The list looks unchanged, yet a has moved from first among the z 0 children to last among
    // those with z -1.
    EXPECT_THAT(childNames(root.get()), ElementsAre("b", "e", "a", "c", "f", "d"));
    root->getChildByName("b")->setLocalZOrder(0);
    // b now stands behind f although it was added before c and f, because its z change counts as a
    // new arrival.
    EXPECT_THAT(childNames(root.get()), ElementsAre("e", "a", "c", "f", "b", "d"));
    // Setting the same z keeps the place.
    root->getChildByName("c")->setLocalZOrder(0);
    EXPECT_THAT(childNames(root.get()), ElementsAre("e", "a", "c", "f", "b", "d"));
    // addChild without z keeps the child's own z.
    Node* g = Node::create();
    g->setLocalZOrder(-5);
    g->setName("g");
    root->addChild(g);
    EXPECT_EQ(root->getChildren().front(), g);
}

TEST_F(NodeTreeTest, LookupsAndRemoval) {
    RefPtr<Node> root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* deep = Node::create();
    root->addChild(a, 0, 7);
    root->addChild(b, 0, "twin");
    a->addChild(deep, 0, "twin");
    Node* twin2 = Node::create();
    root->addChild(twin2, 0, "twin");

    EXPECT_EQ(root->getChildByTag(7), a);
    EXPECT_EQ(root->getChildByTag(99), nullptr);
    EXPECT_EQ(root->getChildByName("twin"), b) << "first level, first in order";
    EXPECT_EQ(root->getChildByName<Node*>("twin"), b);
    // Depth first: a's subtree comes before b.
    EXPECT_EQ(root->findByName("twin"), deep);
    EXPECT_EQ(root->findByName("missing"), nullptr);
    root->setName("root");
    // The search includes the node it starts from, not just its descendants.
    EXPECT_EQ(root->findByName("root"), root.get());
    EXPECT_EQ(deep->getParent(), a);

    root->removeChildByName("twin");
    EXPECT_EQ(root->getChildByName("twin"), twin2) << "only the first one goes";
    root->removeChildByTag(7);
    // b went by name and a by tag, and a took deep along with it, so twin2 is the only child left.
    EXPECT_EQ(root->getChildrenCount(), 1u);
    RefPtr<Node> keep(twin2);
    twin2->removeFromParent();
    EXPECT_EQ(twin2->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    // Removing what is not a child is harmless.
    root->removeChild(twin2);
    root->removeChild(nullptr);
}

TEST_F(NodeTreeTest, ParentsRetainChildrenAndRefuseBadAdds) {
    Node* child = Node::create();
    RefPtr<Node> root = Node::create();
    // The pool still holds a reference at this point, so the check below compares with this count
    // instead of a fixed number.
    const unsigned before = child->getReferenceCount();
    root->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), before + 1);
    stepFrames(1);  // the pool lets go; the parent keeps it
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), root.get());

    RefPtr<Node> other = Node::create();
    // A refused add must leave the tree untouched: the child keeps its first parent, and root
    // still has one child after all three bad calls.
    expectAssertion([&] { other->addChild(child); }, "parent");
    EXPECT_EQ(child->getParent(), root.get());
    expectAssertion([&] { root->addChild(nullptr); }, "null");
    // A node that was its own child would hold a reference to itself, so its count could never
    // reach 0, and a walk down the tree would not end.
    expectAssertion([&] { root->addChild(root.get()); });
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(NodeTreeTest, EnterRunsChildrenFirstThenParentIsRunning) {
    auto* scene = ProbeScene::make(&journal, "scene");
    Probe* layer = probe("layer");
    Probe* child = probe("child");
    layer->addChild(child);
    scene->addChild(layer);
    runScene(scene);

    EXPECT_THAT(journal.names("enter"), ElementsAre("child", "layer", "scene"));
    // A parent counts as running only after its children have entered, so code in a child's
    // onEnter can't rely on a running parent. A child added later to a running parent sees the
    // opposite, as checked further down.
    EXPECT_FALSE(child->m_parentRunningAtEnter);
    EXPECT_TRUE(child->isRunning());
    // Without a transition, onEnterTransitionDidFinish reaches every node right after enter.
    EXPECT_THAT(journal.names("finish"), ElementsAre("child", "layer", "scene"));

    // A child added to a running node enters (and finishes entering) at once.
    Probe* late = probe("late");
    layer->addChild(late);
    EXPECT_TRUE(late->isRunning());
    EXPECT_TRUE(late->m_parentRunningAtEnter);
    EXPECT_EQ(journal.names("finish").back(), "late");

    journal.events.clear();
    // The frame run by runScene has drained the pool, so without this reference the removal would
    // destroy layer and with it child, which is read below.
    RefPtr<Node> keep(layer);
    layer->removeFromParent();
    // Exit and cleanup go from the bottom up just as enter does, with siblings in child order.
    EXPECT_THAT(journal.names("exit"), ElementsAre("child", "late", "layer"));
    EXPECT_THAT(journal.names("cleanup"), ElementsAre("child", "late", "layer"));
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTreeTest, RemovalWithoutCleanupKeepsTimersForReAdding) {
    Node* scene = runEmptyScene();
    RefPtr<Node> n = Node::create();
    int fires = 0;
    n->schedule([&](float) { ++fires; }, 0.1f, "tick");
    scene->addChild(n.get());
    step(0.2);
    EXPECT_EQ(fires, 2);

    n->removeFromParentAndCleanup(false);
    step(0.5);
    EXPECT_EQ(fires, 2) << "off stage: paused";
    EXPECT_TRUE(n->isScheduled("tick"));
    scene->addChild(n.get());
    step(0.1);
    // The timer was paused, not lost: another 0.1 s on stage brings the third call, and the 0.5 s
    // spent off stage add none.
    EXPECT_EQ(fires, 3);

    n->removeFromParent();  // with cleanup
    // Cleanup drops the timer for good, so adding the node back does not revive it and the count
    // stays at 3 until a new timer is scheduled.
    EXPECT_FALSE(n->isScheduled("tick"));
    scene->addChild(n.get());
    step(0.5);
    EXPECT_EQ(fires, 3);
    // A node removed with cleanup works again once re-added.
    n->schedule([&](float) { ++fires; }, 0.1f, "tick");
    step(0.1);
    EXPECT_EQ(fires, 4);
}

TEST_F(NodeTreeTest, CleanupIsRecursive) {
    Node* scene = runEmptyScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    scene->addChild(parent);
    int fires = 0;
    for (Node* n : {parent, child, grandchild}) n->schedule([&](float) { ++fires; }, 0.f, "f");
    grandchild->scheduleUpdate();
    grandchild->runAction(engine::MoveBy::create(1.f, Vec2(60, 0)));
    step(kFrame);
    // An interval of 0 fires once per frame, so one frame gives one call for each of the three
    // nodes.
    EXPECT_EQ(fires, 3);
    // The subtree stays on stage here, so the silence afterwards proves that the timers were
    // removed and not merely paused with their nodes.
    parent->cleanup();
    for (Node* n : {parent, child, grandchild}) EXPECT_FALSE(n->isScheduled("f"));
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 0u);
    step(0.1);
    EXPECT_EQ(fires, 3);
}

// Removal inside a node's own callback: it stays alive until the callback returns, and
// nothing of it runs afterwards.
TEST_F(NodeTreeTest, RemovingItselfOrItsParentInsideItsOwnTimer) {
    Node* scene = runEmptyScene();
    Probe* parent = probe("parent");
    Probe* self = probe("self");
    Probe* sibling = probe("sibling");
    parent->addChild(self);
    parent->addChild(sibling);
    scene->addChild(parent);
    int selfFires = 0, siblingFires = 0;
    std::string nameInsideAfterRemoval;
    self->schedule(
        [&](float) {
            ++selfFires;
            parent->removeFromParent();  // drops the last reference to the whole subtree
            nameInsideAfterRemoval = self->getName();
        },
        0.1f, "self");
    // Due in the same frame as self's timer but scheduled after it, so this one has to be dropped
    // while the scheduler is already working through that frame's timers.
    sibling->schedule([&](float) { ++siblingFires; }, 0.1f, "sibling");
    // The 0.1 s span several frames, and the first of them drains the pool. When the timers come
    // due, the scene therefore holds the only reference to parent.
    step(0.1);
    EXPECT_EQ(selfFires, 1);
    EXPECT_EQ(nameInsideAfterRemoval, "self");
    EXPECT_EQ(siblingFires, 0) << "a removed node's timer gets nothing further, even in the same frame";
    // The check leaves the order of deletion open and asks only that all three are gone, including
    // self, whose callback started the removal.
    EXPECT_THAT(journal.names("delete"), testing::UnorderedElementsAre("parent", "self", "sibling"));
    step(1.0);
    EXPECT_EQ(selfFires, 1);
}

TEST_F(NodeTreeTest, ChildRemovedDuringParentEnterDoesNotEnter) {
    // A child that removes its sibling while entering: the sibling is not entered off stage.
    struct Remover : Node {
        Node* victim = nullptr;
        void onEnter() override {
            Node::onEnter();
            if (victim) victim->removeFromParent();
        }
    };
    auto* scene = engine::Scene::create();
    auto* remover = new Remover();
    remover->init();
    // Done by hand so that the node ends up with a single reference owned by the pool, like those
    // returned by create().
    remover->autorelease();
    Probe* victim = probe("victim");
    // The scene drops victim in the middle of its enter pass and the pool lets go at the end of
    // the frame, so this reference is what keeps the checks below valid.
    RefPtr<Node> keep(victim);
    remover->victim = victim;
    scene->addChild(remover);
    // Both children have z 0, so victim comes after remover and is still waiting to enter when it
    // is removed. The scene's pass over its children has to cope with the list shrinking under it.
    scene->addChild(victim);
    runScene(scene);
    EXPECT_FALSE(victim->isRunning());
    EXPECT_EQ(victim->getParent(), nullptr);
    // victim is the only probe in this tree, so an empty list means that its onEnter never ran.
    EXPECT_TRUE(journal.names("enter").empty());
}

TEST_F(NodeTreeTest, RemoveAllChildren) {
    Node* scene = runEmptyScene();
    for (const char* name : {"a", "b", "c"}) scene->addChild(probe(name));
    int fires = 0;
    scene->getChildByName("b")->schedule([&](float) { ++fires; }, 0.f, "f");
    journal.events.clear();
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_THAT(journal.names("exit"), ElementsAre("a", "b", "c"));
    EXPECT_THAT(journal.names("cleanup"), ElementsAre("a", "b", "c"));
    stepFrames(2);
    // The timer on b would have been due in the very next frame, but the removal includes cleanup
    // and so takes it away.
    EXPECT_EQ(fires, 0);
    EXPECT_THAT(journal.names("delete"), testing::UnorderedElementsAre("a", "b", "c"));
}

TEST_F(NodeTreeTest, PauseAndResumeCoverTheNodeOnly) {
    Node* scene = runEmptyScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int parentFires = 0, childFires = 0;
    parent->schedule([&](float) { ++parentFires; }, 0.f, "p");
    child->schedule([&](float) { ++childFires; }, 0.f, "c");
    parent->pause();
    EXPECT_TRUE(director()->getScheduler()->isTargetPaused(parent));
    EXPECT_TRUE(director()->getEventDispatcher()->isTargetPaused(parent));
    stepFrames(3);
    EXPECT_EQ(parentFires, 0);
    EXPECT_EQ(childFires, 3) << "children keep running";
    // Timers made while paused stay paused with the node.
    int lateFires = 0;
    parent->schedule([&](float) { ++lateFires; }, 0.f, "late");
    stepFrames(1);
    EXPECT_EQ(lateFires, 0);
    parent->resume();
    stepFrames(1);
    // Calls missed during the pause are not made up: after four paused frames, the first frame
    // after resume() gives one call, not five.
    EXPECT_EQ(parentFires, 1);
    EXPECT_EQ(lateFires, 1);

    // Node::pause stops its actions too; pausing only its timers does not.
    parent->runAction(engine::MoveBy::create(1.f, Vec2(60, 0)));
    parent->pause();
    step(0.5);
    EXPECT_FLOAT_EQ(parent->getPositionX(), 0.f);
    parent->resume();
    director()->getScheduler()->pauseTarget(parent);
    step(0.5);
    // The action covers 60 units in 1 s, and only the half second after resume() counts, which
    // gives 30. Pausing the scheduler target did not hold it up.
    EXPECT_NEAR(parent->getPositionX(), 30.f, 0.01f);
    // Still 1, because pauseTarget() follows resume() with no frame in between, so the timers
    // never got a chance to run.
    EXPECT_EQ(parentFires, 1);
}

TEST_F(NodeTreeTest, TimersMadeOffStageStartOnEnter) {
    Node* scene = runEmptyScene();
    RefPtr<Node> n = Node::create();
    int fires = 0, updates = 0;
    struct Counter : Node {
        int* updates = nullptr;
        void update(float) override { ++*updates; }
    };
    auto* counter = new Counter();
    counter->init();
    RefPtr<Node> keepCounter(counter);
    // Hands ownership to keepCounter alone; without it the starting reference would never be given
    // back and the node would leak.
    counter->release();
    // update() writes through this pointer without a check, so it must be set before the node gets
    // its first frame on stage.
    counter->updates = &updates;
    counter->scheduleUpdate();
    n->scheduleOnce([&](float) { ++fires; }, 3.f, "limit");
    // Longer than the 3 s delay, so a delay that counted off stage would show up here as a call.
    step(5.0);
    EXPECT_EQ(fires, 0);
    EXPECT_EQ(updates, 0);
    scene->addChild(n.get());
    scene->addChild(counter);
    step(2.9);
    EXPECT_EQ(fires, 0) << "the delay counts from entry";
    // Together with the 2.9 s before it this makes 3 s on stage, the moment the one-time timer is
    // due.
    step(0.1);
    EXPECT_EQ(fires, 1);
    EXPECT_GT(updates, 0);
}

TEST_F(NodeTreeTest, UserObjectIsRetainedAndDestroyingANodeUnschedulesIt) {
    RefPtr<Node> holder = Node::create();
    Node* obj = Node::create();
    holder->setUserObject(obj);
    stepFrames(1);
    // The pool has let go, so the one reference left is the holder's.
    EXPECT_EQ(obj->getReferenceCount(), 1u);
    // Clearing the user object releases the last reference, so obj must not be touched after this
    // line.
    holder->setUserObject(nullptr);
    EXPECT_EQ(holder->getUserObject(), nullptr);

    Node* scene = runEmptyScene();
    Probe* doomed = probe("doomed");
    scene->addChild(doomed);
    stepFrames(1);  // only the parent holds it now
    doomed->schedule([](float) {}, 0.f, "f");
    doomed->scheduleUpdate();
    // Kept as a plain address to look up in the scheduler: doomed is destroyed by the next call,
    // and the key is only compared, not followed.
    const void* key = doomed;
    doomed->removeFromParentAndCleanup(false);  // destroyed here; its destructor drops its timers
    EXPECT_THAT(journal.names("delete"), ElementsAre("doomed"));
    EXPECT_FALSE(director()->getScheduler()->isScheduled("f", key));
    // If a timer or update of the destroyed node were still registered, these frames would call
    // into freed memory.
    stepFrames(2);
}

TEST_F(NodeTreeTest, GetSceneWalksUpToItsOwnScene) {
    auto* scene = runEmptyScene();
    Node* layer = engine::Layer::create();
    Node* leaf = Node::create();
    layer->addChild(leaf);
    // The topmost ancestor is a layer and not a scene, so the walk up finds nothing and answers
    // null.
    EXPECT_EQ(leaf->getScene(), nullptr);
    scene->addChild(layer);
    EXPECT_EQ(leaf->getScene(), scene);
    // The walk starts at the node itself, so a scene is its own scene.
    EXPECT_EQ(scene->getScene(), scene);
}

}  // namespace
}  // namespace test
}  // namespace clinic
