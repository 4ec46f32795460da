/*
 * Plays synthetic touches through the director's dispatcher and checks which listeners hear them,
 * in what order and in which phases. A test builds a small node tree, attaches listeners that
 * append phase and name to a shared log, plays a touch and compares the log with the expected
 * sequence. Later tests put in handlers of their own that change registrations, nodes or handlers
 * while a dispatch is running.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace clinic {
namespace test {
namespace {

// The handlers made here capture the fixture pointer, so they are valid only while the test object
// lives.
class TouchDispatchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
    }

    EventDispatcher* dispatcher() const { return director()->getEventDispatcher(); }

    // Siblings with equal z are drawn in the order they were added, so of two nodes made with the
    // default z the later one is on top and is asked first.
    Node* addNode(Node* parent, const std::string& name, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z, name);
        return n;
    }

    // A listener that writes "<phase>:<name>" and answers `claim` to began.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claim = false, bool swallow = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Name and claim are copied into the handler, since it runs after this function has
        // returned. The returned claim decides whether the listener gets the later phases.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back("began:" + name);
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back("moved:" + name); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back("ended:" + name); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back("cancelled:" + name); };
        return l;
    }

    // The log name is read from the node here, so the node must be named before this call. It may
    // still be off stage.
    EventListenerTouchOneByOne* listenOn(Node* node, bool claim = false, bool swallow = false) {
        auto* l = recorder(node->getName(), claim, swallow);
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }

    // With a single move, a recorder that claims logs began, moved and ended, and one that refuses
    // logs only began.
    void touchOnce() {
        touchDown(Vec2(10, 10));
        touchMove(Vec2(12, 10));
        touchUp(Vec2(12, 10));
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
};

// The recorders all refuse, so the log shows the complete asking order: negative fixed priority,
// scene nodes from front to back, then positive fixed priorities ascending. Children with negative
// z are drawn before their parent and the others after it, so layerA's subtree, read backwards,
// gives a5, a0b, a0Above, a0, a0Below, layerA, aNeg.
TEST_F(TouchDispatchTest, ListenersAreAskedInReverseDrawOrder) {
    Node* under = addNode(scene, "under", -10);
    Node* layerA = addNode(scene, "layerA");
    Node* aNeg = addNode(layerA, "aNeg", -1);
    Node* a0 = addNode(layerA, "a0");
    Node* a0Below = addNode(a0, "a0Below", -2);
    Node* a0Above = addNode(a0, "a0Above", 3);
    Node* a0b = addNode(layerA, "a0b");
    Node* a5 = addNode(layerA, "a5", 5);
    Node* layerB = addNode(scene, "layerB");
    Node* top = addNode(scene, "top", 200);
    // Registered in a scrambled order: registration order must not matter.
    for (Node* n : {a0, under, top, aNeg, layerA, a0Below, a5, layerB, a0b, a0Above}) listenOn(n);
    dispatcher()->addEventListenerWithFixedPriority(recorder("fixed5"), 5);
    dispatcher()->addEventListenerWithFixedPriority(recorder("fixed1"), 1);
    dispatcher()->addEventListenerWithFixedPriority(recorder("fixedMinus"), -1);
    // Two listeners on one node are asked in the order they were added.
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder("layerB2"), layerB);

    touchDown(Vec2(1, 1));
    touchUp(Vec2(1, 1));
    EXPECT_THAT(log, ElementsAre("began:fixedMinus", "began:top", "began:layerB", "began:layerB2", "began:a5",
                                 "began:a0b", "began:a0Above", "began:a0", "began:a0Below", "began:layerA",
                                 "began:aNeg", "began:under", "began:fixed1", "began:fixed5"));

    // The order is computed at each dispatch: raising a layer moves its whole subtree up.
    log.clear();
    // With z 300 layerA passes top at 200. fixedMinus keeps index 0, the seven listeners of
    // layerA's subtree fill 1 to 7, and top moves to 8.
    layerA->setLocalZOrder(300);
    touchDown(Vec2(1, 1));
    touchUp(Vec2(1, 1));
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1], "began:a5");
    EXPECT_EQ(log[8], "began:top");
}

// The touch is hidden from lower listeners only if a listener both claims it and has the swallow
// flag set.
TEST_F(TouchDispatchTest, ClaimsAndSwallowingDecideWhoHearsTheTouch) {
    struct Case {
        const char* name;
        bool topClaims, topSwallows, bottomClaims;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"swallowing claimer hides the touch", true, true, true, {"began:top", "moved:top", "ended:top"}},
        {"non-swallowing claimer lets it through",
         true,
         false,
         true,
         {"began:top", "began:bottom", "moved:top", "moved:bottom", "ended:top", "ended:bottom"}},
        {"a refusal does not swallow",
         false,
         true,
         true,
         {"began:top", "began:bottom", "moved:bottom", "ended:bottom"}},
        {"unclaimed touches end silently", false, false, false, {"began:top", "began:bottom"}},
    };
    for (const Case& c : cases) {
        Node* bottom = addNode(scene, "bottom");
        Node* top = addNode(scene, "top");
        listenOn(bottom, c.bottomClaims);
        listenOn(top, c.topClaims, c.topSwallows);
        log.clear();
        touchOnce();
        EXPECT_EQ(log, c.expected) << c.name;
        // The nodes must go before the next row; otherwise the old pair would be asked too and add
        // its lines to the log.
        bottom->removeFromParent();
        top->removeFromParent();
        stepFrames(1);
    }
}

TEST_F(TouchDispatchTest, HiddenNodesAreAskedOffStageAndPausedOnesAreNot) {
    Node* hidden = addNode(scene, "hidden");
    hidden->setVisible(false);
    Node* parent = addNode(scene, "parent");
    Node* child = addNode(parent, "child");
    Node* offStage = Node::create();
    offStage->setName("offStage");
    // Until it is added to the scene this node has no parent to hold it, so the reference keeps it
    // alive.
    RefPtr<Node> keepOffStage(offStage);
    for (Node* n : {hidden, parent, child, offStage}) listenOn(n);

    touchOnce();
    EXPECT_THAT(log, ElementsAre("began:child", "began:parent", "began:hidden"));

    // Pausing is not recursive; resuming brings the listener back.
    log.clear();
    parent->pause();
    touchOnce();
    EXPECT_THAT(log, ElementsAre("began:child", "began:hidden"));
    parent->resume();

    // Removal with cleanup keeps the listeners registered: they fire again when re-added.
    log.clear();
    RefPtr<Node> keepChild(child);
    child->removeFromParent();
    touchOnce();
    EXPECT_THAT(log, ElementsAre("began:parent", "began:hidden"));
    log.clear();
    // The draw order is now hidden, parent, child, offStage, and the log is its reverse.
    scene->addChild(child);
    scene->addChild(offStage);
    touchOnce();
    EXPECT_THAT(log, ElementsAre("began:offStage", "began:child", "began:parent", "began:hidden"));
}

// Here the pause comes before the registration, so it must be read from the node when the listener
// is added and not just passed on to listeners already there.
TEST_F(TouchDispatchTest, ListenersAddedToAPausedNodeStayPausedUntilItResumes) {
    Node* layer = addNode(scene, "layer");
    layer->pause();
    listenOn(layer, true);
    touchOnce();
    EXPECT_THAT(log, IsEmpty());
    layer->resume();
    touchOnce();
    EXPECT_THAT(log, ElementsAre("began:layer", "moved:layer", "ended:layer"));
}

// While finger 0 is down, the down, move and up of finger 1 leave no trace. After finger 0 lifts,
// a new down of finger 1 is accepted, so the ids are 0 and then 1.
TEST_F(TouchDispatchTest, OneFingerAtATime) {
    Node* pad = addNode(scene, "pad");
    auto* l = listenOn(pad, true);
    std::vector<int> ids;
    // Replaces the recorder's began handler, so the log below has no began lines while the other
    // phases are still recorded.
    l->onTouchBegan = [&](Touch* t, Event*) {
        ids.push_back(t->getId());
        return true;
    };
    touchDown(Vec2(0, 0), 0);
    touchDown(Vec2(5, 5), 1);
    touchMove(Vec2(6, 6), 1);
    touchUp(Vec2(6, 6), 1);
    touchMove(Vec2(1, 1), 0);
    touchUp(Vec2(1, 1), 0);
    touchDown(Vec2(5, 5), 1);
    touchCancel(Vec2(5, 5), 1);
    EXPECT_THAT(ids, ElementsAre(0, 1));
    EXPECT_THAT(log, ElementsAre("moved:pad", "ended:pad", "cancelled:pad"));
    EXPECT_FALSE(dispatcher()->isTouchActive());
}

// Delta is the location minus the previous one: for the second move (130, 190) - (110, 195) = (20,
// -5). The start stays at (100, 200), and at began the three locations agree, so the delta is
// zero.
TEST_F(TouchDispatchTest, TouchCarriesWorldLocations) {
    Node* pad = addNode(scene, "pad");
    auto* l = listenOn(pad, true);
    std::vector<std::vector<Vec2>> seen;  // location, previous, start, delta
    auto record = [&](Touch* t, Event*) {
        seen.push_back({t->getLocation(), t->getPreviousLocation(), t->getStartLocation(), t->getDelta()});
    };
    l->onTouchBegan = [&](Touch* t, Event* e) {
        record(t, e);
        return true;
    };
    l->onTouchMoved = record;
    l->onTouchEnded = record;
    touchDown(Vec2(100, 200));
    touchMove(Vec2(110, 195));
    touchMove(Vec2(130, 190));
    touchUp(Vec2(131, 190));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_THAT(seen[0], ElementsAre(Vec2(100, 200), Vec2(100, 200), Vec2(100, 200), Vec2(0, 0)));
    EXPECT_THAT(seen[1], ElementsAre(Vec2(110, 195), Vec2(100, 200), Vec2(100, 200), Vec2(10, -5)));
    EXPECT_THAT(seen[2], ElementsAre(Vec2(130, 190), Vec2(110, 195), Vec2(100, 200), Vec2(20, -5)));
    EXPECT_THAT(seen[3], ElementsAre(Vec2(131, 190), Vec2(130, 190), Vec2(100, 200), Vec2(1, 0)));
}

// A removal takes effect at once, so bottom is not asked although it was registered when the touch
// began. An addition waits, so fresh is first asked at the second touch.
TEST_F(TouchDispatchTest, ListenersChangedDuringADispatch) {
    Node* bottom = addNode(scene, "bottom");
    Node* middle = addNode(scene, "middle");
    Node* top = addNode(scene, "top");
    auto* bottomL = listenOn(bottom, true);
    listenOn(middle, true);
    auto* topL = listenOn(top, true);
    Node* fresh = addNode(scene, "fresh");
    // In began: top removes the bottom listener and adds one for a new node drawn above all.
    topL->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("began:top");
        dispatcher()->removeEventListener(bottomL);
        listenOn(fresh, true);
        return true;
    };
    // In moved: the top claimer removes itself; it hears no end.
    topL->onTouchMoved = [&](Touch*, Event*) {
        log.push_back("moved:top");
        // The walk over the claimers must survive losing the current one: middle still gets this
        // same move and later the end.
        dispatcher()->removeEventListener(topL);
    };
    touchOnce();
    EXPECT_THAT(log, ElementsAre("began:top", "began:middle", "moved:top", "moved:middle", "ended:middle"));
    log.clear();
    touchOnce();
    EXPECT_THAT(log, ElementsAre("began:fresh", "began:middle", "moved:fresh", "moved:middle", "ended:fresh",
                                 "ended:middle"));
}

TEST_F(TouchDispatchTest, AHandlerMayDestroyItsOwnNode) {
    Node* button = addNode(scene, "button");
    Node* below = addNode(scene, "below", -1);
    listenOn(below, true);
    // The extra reference keeps the listener readable after its node is gone, so its registration
    // state can be checked.
    RefPtr<EventListenerTouchOneByOne> l = listenOn(button, true);
    stepFrames(1);  // only the scene holds the nodes now
    std::string nameAfterRemoval;
    l->onTouchBegan = [&](Touch*, Event*) {
        button->removeFromParent();
        // Still alive for the rest of its own callback.
        nameAfterRemoval = button->getName();
        return false;
    };
    touchOnce();
    EXPECT_EQ(nameAfterRemoval, "button");
    // Its listener went with it; the dispatch went on to the listener below.
    EXPECT_THAT(log, ElementsAre("began:below", "moved:below", "ended:below"));
    EXPECT_FALSE(l->isRegistered());

    // A claimer destroyed mid-touch hears nothing more.
    log.clear();
    // victim has z 0 and below has -1, so victim is asked first. Neither swallows, so both have
    // claimed the touch when victim is removed.
    Node* victim = addNode(scene, "victim");
    listenOn(victim, true);
    stepFrames(1);
    touchDown(Vec2(1, 1));
    victim->removeFromParent();
    touchMove(Vec2(2, 2));
    touchUp(Vec2(2, 2));
    EXPECT_THAT(log, ElementsAre("began:victim", "began:below", "moved:below", "ended:below"));
}

// The began handler assigns a new function to the member it is called from, and the old closure
// must stay alive until it returns. The first touch is refused and leaves no moved or ended; the
// second runs the replacement, which claims.
TEST_F(TouchDispatchTest, BeganHandlerCanBeReplacedAfterRegistrationAndFromInside) {
    Node* tip = addNode(scene, "tip");
    auto* l = listenOn(tip, false);
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first");
        l->onTouchBegan = [&](Touch*, Event*) {
            log.push_back("second");
            return true;
        };
        log.push_back("first still running");
        return false;
    };
    touchOnce();
    touchOnce();
    EXPECT_THAT(log, ElementsAre("first", "first still running", "second", "moved:tip", "ended:tip"));
}

TEST_F(TouchDispatchTest, DisabledDispatchCancelsTheHeldTouchAndDeliversNothing) {
    Node* tool = addNode(scene, "tool");
    listenOn(tool, true);
    touchDown(Vec2(1, 1));
    dispatcher()->setEnabled(false);
    EXPECT_FALSE(dispatcher()->isEnabled());
    touchMove(Vec2(2, 2));
    touchUp(Vec2(2, 2));
    touchOnce();
    dispatcher()->setEnabled(true);
    touchOnce();
    EXPECT_THAT(log, ElementsAre("began:tool", "cancelled:tool", "began:tool", "moved:tool", "ended:tool"));

    // A finger held across the pause stays the one finger, but nobody claims it any more.
    log.clear();
    touchDown(Vec2(1, 1), 3);
    // No touch event arrives between off and on, so the cancel cannot depend on one coming in
    // while dispatch is disabled.
    dispatcher()->setEnabled(false);
    dispatcher()->setEnabled(true);
    // Finger 4 is ignored because finger 3 still counts as down, even without a claimer.
    touchDown(Vec2(1, 1), 4);
    touchMove(Vec2(2, 2), 3);
    touchUp(Vec2(2, 2), 3);
    EXPECT_THAT(log, ElementsAre("began:tool", "cancelled:tool"));
}

TEST_F(TouchDispatchTest, BadRegistrationsAreRefused) {
    auto* l = recorder("twice", true);
    dispatcher()->addEventListenerWithSceneGraphPriority(l, nullptr);
    dispatcher()->addEventListenerWithSceneGraphPriority(nullptr, scene);
    EXPECT_FALSE(l->isRegistered());
    dispatcher()->addEventListenerWithFixedPriority(l, 0);  // taken as 1
    dispatcher()->addEventListenerWithFixedPriority(l, 2);  // already registered
    EXPECT_EQ(l->getFixedPriority(), 1);
    EXPECT_TRUE(logContains("already registered"));
    // A listener without a began handler is skipped.
    dispatcher()->addEventListenerWithFixedPriority(EventListenerTouchOneByOne::create(), -3);
    touchOnce();
    EXPECT_THAT(log, ElementsAre("began:twice", "moved:twice", "ended:twice"));
    // A clone is a new, unregistered listener with the same handlers.
    auto* copy = l->clone();
    EXPECT_FALSE(copy->isRegistered());
    EXPECT_TRUE(copy->isSwallowTouches() == l->isSwallowTouches());
    // The copied handlers write the same name, so with both listeners registered the lines would
    // come double.
    dispatcher()->removeEventListener(l);
    dispatcher()->addEventListenerWithSceneGraphPriority(copy, scene);
    log.clear();
    touchOnce();
    EXPECT_THAT(log, ElementsAre("began:twice", "moved:twice", "ended:twice"));
}

}  // namespace
}  // namespace test
}  // namespace clinic
