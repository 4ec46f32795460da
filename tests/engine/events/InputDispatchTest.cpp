/*
 * Sends key presses, acceleration samples and named events through the director's dispatcher and
 * checks who hears them and in what order. Listeners are tied either to a node of the scene graph
 * or to a fixed priority. Negative priorities come first, then the node listeners, then the
 * positive ones. Most checks compare a list of strings that the handlers append to, so order and
 * count are tested together. Listeners are also paused, stopped or removed, in some cases in the
 * middle of a dispatch.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace clinic {
namespace test {
namespace {

using KeyCode = EventKeyboard::KeyCode;

class InputDispatchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
        layer = Node::create();
        scene->addChild(layer);
    }

    EventDispatcher* dispatcher() const { return director()->getEventDispatcher(); }

    // Builds a listener that writes lines such as "layer pressed 6" into the fixture's log. It is
    // not registered here; the caller decides between a node and a fixed priority.
    EventListenerKeyboard* keyRecorder(const std::string& name) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyPressed = [this, name](KeyCode code, Event*) {
            log.push_back(name + " pressed " + std::to_string(static_cast<int>(code)));
        };
        l->onKeyReleased = [this, name](KeyCode code, Event*) {
            log.push_back(name + " released " + std::to_string(static_cast<int>(code)));
        };
        return l;
    }

    Scene* scene = nullptr;
    Node* layer = nullptr;
    std::vector<std::string> log;
};

TEST_F(InputDispatchTest, BackKeyArrivesAsCodeSixOnPressAndRelease) {
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_ESCAPE), 6);
    // Both names stand for the same code, so a handler that tests for either one catches the back
    // key.
    EXPECT_EQ(KeyCode::KEY_BACK, KeyCode::KEY_ESCAPE);
    dispatcher()->addEventListenerWithFixedPriority(keyRecorder("game"), 1);
    backKey();
    EXPECT_THAT(log, ElementsAre("game pressed 6", "game released 6"));
}

TEST_F(InputDispatchTest, KeyListenersFollowPriorityPauseAndPropagation) {
    dispatcher()->addEventListenerWithFixedPriority(keyRecorder("fixed"), 1);
    // Registered second but heard first: a node listener comes before a fixed priority of 1,
    // whatever the order of registration.
    dispatcher()->addEventListenerWithSceneGraphPriority(keyRecorder("layer"), layer);
    keyDown(KeyCode::KEY_ESCAPE);
    EXPECT_THAT(log, ElementsAre("layer pressed 6", "fixed pressed 6"));

    log.clear();
    // Pausing a node silences the listeners tied to it. The fixed one belongs to no node and goes
    // on.
    layer->pause();
    keyDown(KeyCode::KEY_ESCAPE);
    EXPECT_THAT(log, ElementsAre("fixed pressed 6"));
    layer->resume();

    // A listener that stops the event hides it from the later ones.
    log.clear();
    auto* stopper = EventListenerKeyboard::create();
    stopper->onKeyPressed = [this](KeyCode, Event* e) {
        log.push_back("stopper");
        e->stopPropagation();
    };
    // With -1 the stopper runs ahead of the node listener too, so neither recorder gets the press.
    dispatcher()->addEventListenerWithFixedPriority(stopper, -1);
    keyDown(KeyCode::KEY_ESCAPE);
    // The stopper has no handler for releases, so the release passes it and reaches both others.
    keyUp(KeyCode::KEY_ESCAPE);
    EXPECT_THAT(log, ElementsAre("stopper", "layer released 6", "fixed released 6"));

    // Nothing is delivered while dispatch is off.
    log.clear();
    dispatcher()->setEnabled(false);
    backKey();
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(InputDispatchTest, EverySampleReachesEveryListenerWithTheSameValues) {
    std::vector<std::string> seen;
    auto describe = [](const Acceleration* a) {
        return std::to_string(a->x) + "," + std::to_string(a->y) + "," + std::to_string(a->z);
    };
    // Declared ahead of the first lambda, which refers to it, and filled in later. It is set back
    // to null after the removal so that the second sample does not remove it again.
    EventListenerAcceleration* third = nullptr;
    auto* first = EventListenerAcceleration::create([&](Acceleration* a, Event*) {
        seen.push_back("first " + describe(a));
        // Changing its own copy or removing another listener leaves the others' sample alone.
        a->x = 99.0;
        // This runs at priority -1, before the node listener's turn. The third listener is gone
        // before it hears even the first sample, and no "third" line appears.
        if (third) dispatcher()->removeEventListener(third);
        third = nullptr;
    });
    auto* second = EventListenerAcceleration::create(
        [&](Acceleration* a, Event*) { seen.push_back("second " + describe(a)); });
    third = EventListenerAcceleration::create(
        [&](Acceleration* a, Event*) { seen.push_back("third " + describe(a)); });
    dispatcher()->addEventListenerWithSceneGraphPriority(third, layer);
    dispatcher()->addEventListenerWithFixedPriority(first, -1);
    dispatcher()->addEventListenerWithFixedPriority(second, 1);
    // Moves the engine's clock on, so that the time stamp checked at the end is not simply zero.
    stepFrames(3);
    double stamp = -1.0;
    // The handler is replaced after registration, and the new one is used: only it sets the stamp,
    // which starts at -1 to show a missing write.
    second->onAccelerationEvent = [&](Acceleration* a, Event*) {
        seen.push_back("second " + describe(a));
        stamp = a->timestamp;
    };
    accelerate(0.5, -0.25, -1.0);
    accelerate(2.0, 0.0, -1.0);
    EXPECT_THAT(seen, ElementsAre("first 0.500000,-0.250000,-1.000000", "second 0.500000,-0.250000,-1.000000",
                                  "first 2.000000,0.000000,-1.000000", "second 2.000000,0.000000,-1.000000"));
    EXPECT_DOUBLE_EQ(stamp, director()->getTotalTime());
}

TEST_F(InputDispatchTest, CustomEventsGoByNameWithTheirPayload) {
    int payload = 42;
    std::vector<std::string> seen;
    auto* begin = EventListenerCustom::create("logic_begin", [&](EventCustom* e) {
        // The payload travels as an untyped pointer. Sender and listener have to agree that it
        // points to an int, which gives "logic_begin 42".
        seen.push_back(e->getEventName() + " " + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(begin, layer);
    dispatcher()->addCustomEventListener("logic_move",
                                         [&](EventCustom* e) { seen.push_back(e->getEventName()); });
    EXPECT_TRUE(dispatcher()->hasEventListener("logic_begin"));
    dispatcher()->dispatchCustomEvent("logic_begin", &payload);
    dispatcher()->dispatchCustomEvent("logic_move");
    // No listener has this name, so the event passes without effect.
    dispatcher()->dispatchCustomEvent("logic_done");
    EXPECT_THAT(seen, ElementsAre("logic_begin 42", "logic_move"));

    // Removes by name, including a listener that was tied to a node. Those of the other event
    // stay, as the next dispatch shows.
    dispatcher()->removeCustomEventListeners("logic_begin");
    EXPECT_FALSE(dispatcher()->hasEventListener("logic_begin"));
    EXPECT_FALSE(begin->isRegistered());
    seen.clear();
    dispatcher()->dispatchCustomEvent("logic_begin", &payload);
    dispatcher()->dispatchCustomEvent("logic_move");
    EXPECT_THAT(seen, ElementsAre("logic_move"));

    // A listener removing itself inside its handler hears the event once.
    seen.clear();
    EventListenerCustom* once = nullptr;
    // The handler reads the variable by reference, and it is assigned when this call returns,
    // before the first click is sent.
    once = dispatcher()->addCustomEventListener("logic_click", [&](EventCustom*) {
        seen.push_back("click");
        dispatcher()->removeEventListener(once);
    });
    dispatcher()->dispatchCustomEvent("logic_click");
    dispatcher()->dispatchCustomEvent("logic_click");
    EXPECT_THAT(seen, ElementsAre("click"));
}

TEST_F(InputDispatchTest, RemovingByTargetAndTypeAndDestroyingTheNode) {
    Node* child = Node::create();
    layer->addChild(child);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyRecorder("layer"), layer);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyRecorder("child"), child);
    dispatcher()->addEventListenerWithFixedPriority(keyRecorder("fixed"), 1);

    // Without the second argument only the layer's own listeners go. The child below it keeps its
    // listener.
    dispatcher()->removeEventListenersForTarget(layer);
    backKey();
    EXPECT_THAT(log,
                ElementsAre("child pressed 6", "fixed pressed 6", "child released 6", "fixed released 6"));

    // Destroying a node removes its listeners.
    log.clear();
    // Ending a frame lets the autorelease pool drop the child, so the scene graph is the last to
    // hold it and the removal destroys it.
    stepFrames(1);
    child->removeFromParent();
    backKey();
    EXPECT_THAT(log, ElementsAre("fixed pressed 6", "fixed released 6"));

    log.clear();
    // Fixed listeners count as well: the only keyboard listener left here is the fixed one.
    dispatcher()->removeEventListenersForType(EventListener::Type::KEYBOARD);
    EXPECT_FALSE(dispatcher()->hasEventListener(EventListenerKeyboard::LISTENER_ID));
    backKey();
    EXPECT_THAT(log, IsEmpty());

    // Recursive removal takes the descendants' listeners too.
    Node* inner = Node::create();
    // The layer itself has no listener by now, so the call below has to walk down to the inner
    // node to find one.
    layer->addChild(inner);
    auto* innerL = keyRecorder("inner");
    dispatcher()->addEventListenerWithSceneGraphPriority(innerL, inner);
    dispatcher()->removeEventListenersForTarget(layer, true);
    EXPECT_FALSE(innerL->isRegistered());
}

}  // namespace
}  // namespace test
}  // namespace clinic
