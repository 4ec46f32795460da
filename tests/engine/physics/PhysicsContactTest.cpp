/*
 * Drops, slides and overlaps boxes in a stepped physics world and checks which pairs collide and
 * which contacts reach a listener. The tests share a scene, a layer and a downward gravity of
 * 1000: they place boxes, register a listener on a node, step, then read what was recorded and
 * where the boxes ended up. Listeners write by reference into vectors local to a test, so a vector
 * has to outlive the last step in which its listener can fire. Later tests start with a hero
 * overlapping two bells, so that a callback can change nodes, bodies or listeners between two
 * contacts of one step.
 */
#include <gmock/gmock.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/TransitionFade.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace clinic {
namespace test {
namespace {

using engine::PhysicsBody;
using engine::PhysicsContact;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;

constexpr int ALL = PhysicsBody::MASK_ALL;

class PhysicsContactTest : public PhysicsTest {};

struct MaskCase {
    const char* name;
    Masks faller;
    Masks floor;
    bool collides;
    bool reported;
};

// A box falls onto a static floor: it lands when the masks let the pair collide, else it falls
// through; the listener hears the pair once when either side's contact-test mask asks for it.
TEST_F(PhysicsContactTest, MasksDecideCollisionAndContact) {
    // Masks read category, collision, contact test. A collision needs each side's collision mask
    // to share a bit with the other's category; for a report, one matching contact test is enough.
    // Hero {1, 6, 62} on ceiling {2, 1, 1}: 6 & 2 and 1 & 1 are non-zero, so it lands, and 62 & 2
    // reports it. On bell {8, ALL, 1}: 6 & 8 is 0, so it falls through, yet 62 & 8 still reports
    // it.
    const MaskCase cases[] = {
        {"defaults", {ALL, ALL, 0}, {ALL, ALL, 0}, true, false},
        {"hero and ceiling", {1, 6, 62}, {2, 1, 1}, true, true},
        {"hero and plane", {1, 6, 62}, {4, 1, 1}, true, true},
        {"hero and bell", {1, 6, 62}, {8, ALL, 1}, false, true},
        {"hero and ground", {1, 6, 62}, {32, ALL, 1}, false, true},
        {"floor's collision mask refuses", {1, ALL, 0}, {2, 0, 0}, false, false},
        {"faller's collision mask refuses", {1, 4, 0}, {2, ALL, 0}, false, false},
        {"faller's contact test only", {1, ALL, 2}, {2, ALL, 0}, true, true},
        {"floor's contact test only", {1, ALL, 0}, {2, ALL, 1}, true, true},
        {"contact test does not match", {1, ALL, 4}, {2, ALL, 8}, true, false},
        {"neither", {1, 2, 0}, {4, 1, 0}, false, false},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        layer()->removeAllChildren();
        std::vector<std::string> seen;
        auto* listener = listen(layer(), seen);
        addBox("floor", Vec2(320, 100), Size(400, 20), false, c.floor);
        engine::Node* faller = addBox("faller", Vec2(320, 200), Size(20, 20), true, c.faller);
        // One second separates the two outcomes: a landed box rests at 100 + 10 + 10 = 120, while
        // a free fall covers about 500 units, from 200 to about -300.
        step(1.0);
        if (c.collides)
            EXPECT_NEAR(faller->getPositionY(), 120.f, 1.f) << "rests on the floor";
        else
            EXPECT_LT(faller->getPositionY(), 0.f) << "fell through";
        if (c.reported) {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_TRUE(samePair(seen[0], "faller", "floor")) << seen[0];
        } else {
            EXPECT_TRUE(seen.empty());
        }
        // The layer outlives the iteration and so would its listener, which holds a reference to
        // this iteration's vector; left registered, it would write into a destroyed object in the
        // next case.
        director()->getEventDispatcher()->removeEventListener(listener);
    }
}

TEST_F(PhysicsContactTest, StaticPairsProduceNothing) {
    std::vector<std::string> seen;
    listen(layer(), seen);
    // The contact test mask matches all categories, so the masks alone would allow a report; it is
    // the static state of both bodies that prevents it.
    const Masks sensor{1, ALL, ALL};
    addBox("a", Vec2(100, 100), Size(40, 40), false, sensor);
    engine::Node* b = addBox("b", Vec2(110, 100), Size(40, 40), false, sensor);
    step(0.5);
    EXPECT_TRUE(seen.empty());
    b->setPosition(Vec2(105, 100));
    step(0.5);
    EXPECT_TRUE(seen.empty()) << "moving a static body onto another";
    b->getPhysicsBody()->setGravityEnable(false);
    // The boxes still overlap, with centres 5 apart and widths of 40, so making one side dynamic
    // is enough for the next frame to report the pair.
    b->getPhysicsBody()->setDynamic(true);
    stepFrames(1);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(PhysicsContactTest, ContactNamesBothShapesBodiesAndNodesOncePerTouch) {
    std::vector<PhysicsBody*> bodies;
    auto* listener = engine::EventListenerPhysicsContact::create();
    listener->onContactBegin = [&](PhysicsContact& c) {
        EXPECT_EQ(c.getWorld(), world());
        EXPECT_EQ(c.getEventCode(), PhysicsContact::EventCode::BEGIN);
        bodies.push_back(c.getShapeA()->getBody());
        bodies.push_back(c.getShapeB()->getBody());
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer());
    engine::Node* floor = addBox("floor", Vec2(320, 100), Size(400, 20), false, {2, ALL, 1});
    engine::Node* hero = addBox("hero", Vec2(320, 200), Size(20, 20), true, {1, ALL, 0});
    step(2.0);
    EXPECT_THAT(bodies, testing::UnorderedElementsAre(floor->getPhysicsBody(), hero->getPhysicsBody()))
        << "resting on the floor is one contact";
    // Lifting off and landing again is a new one.
    hero->getPhysicsBody()->setVelocity(Vec2(0, 300));
    // Going up at 300 against a gravity of 1000, the hero rises about 45 units and is back after
    // about 0.6 s, so one second covers the second landing.
    step(1.0);
    EXPECT_EQ(bodies.size(), 4u);
}

TEST_F(PhysicsContactTest, RejectedContactLetsTheBodiesPass) {
    std::vector<std::string> seen;
    // The masks of both boxes allow a collision, so the false answer is what lets the hero
    // through.
    listen(layer(), seen, [](PhysicsContact&) { return false; });
    addBox("floor", Vec2(320, 100), Size(400, 20), false, {2, ALL, 1});
    engine::Node* hero = addBox("hero", Vec2(320, 200), Size(20, 20), true, {1, ALL, 0});
    step(1.0);
    EXPECT_LT(hero->getPositionY(), 0.f);
    EXPECT_EQ(seen.size(), 1u) << "asked once, not every step";
}

TEST_F(PhysicsContactTest, StaticBodyMovedByTheGameHitsARestingBody) {
    std::vector<std::string> seen;
    listen(layer(), seen);
    engine::Node* hero = addBox("hero", Vec2(100, 500), Size(40, 40), true, {1, 6, 62});
    hero->getPhysicsBody()->setGravityEnable(false);
    engine::Node* bell = addBox("bell", Vec2(400, 500), Size(40, 40), false, {8, ALL, 1});
    // Boxes 40 wide touch at a centre distance of 40, here at x = 140. Moves of 9 from 400 get
    // there on the 29th (400 - 261 = 139); the limit of 40 ends the loop if no contact comes.
    for (int i = 0; i < 40 && seen.empty(); ++i) {
        bell->setPositionX(bell->getPositionX() - 9.f);
        stepFrames(1);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(samePair(seen[0], "hero", "bell"));
    EXPECT_LE(bell->getPositionX(), 140.f);
    EXPECT_EQ(hero->getPosition(), Vec2(100, 500)) << "a bell does not push";
}

// Replacing a game by a new one through a fade: the old world still steps during the fade, and
// its contacts must not reach the new scene's listener.
TEST_F(PhysicsContactTest, ListenerHearsOnlyTheWorldOfItsOwnScene) {
    std::vector<std::string> oldSeen, newSeen;
    listen(layer(), oldSeen);
    addBox("ground", Vec2(320, 100), Size(640, 20), false, {32, ALL, 1});
    // The hero falls 180 units before it touches the ground, which takes about 0.6 s, so the touch
    // happens within the one-second fade.
    addBox("hero", Vec2(320, 300), Size(20, 20), true, {1, 6, 62});

    engine::Scene* next = engine::Scene::createWithPhysics();
    engine::Layer* nextLayer = engine::Layer::create();
    next->addChild(nextLayer);
    listen(nextLayer, newSeen);
    director()->replaceScene(engine::TransitionFade::create(1.f, next));
    step(1.0);
    EXPECT_TRUE(newSeen.empty()) << (newSeen.empty() ? "" : newSeen[0]);
    EXPECT_TRUE(oldSeen.empty()) << "the old scene is not the running one";
}

// The hero overlaps two bells on the first step: two contacts in one step.
class ContactRemovalTest : public PhysicsContactTest {
protected:
    // The centres are 10 apart and the boxes 40 wide, so the hero overlaps both bells before the
    // first step. The bells overlap each other too, but both are static and give no contact.
    // Without gravity the hero stays in place.
    void SetUp() override {
        PhysicsContactTest::SetUp();
        hero = addBox("hero", Vec2(100, 500), Size(40, 40), true, {1, 6, 62});
        hero->getPhysicsBody()->setGravityEnable(false);
        addBox("bell1", Vec2(110, 500), Size(40, 40), false, {8, ALL, 1});
        addBox("bell2", Vec2(90, 500), Size(40, 40), false, {8, ALL, 1});
        // From here on only their parents hold the nodes.
        engine::AutoreleasePool::getInstance()->clear();
    }

    // The bell's node of a hero-bell contact.
    static engine::Node* bellOf(PhysicsContact& c) {
        // The world chooses the order of a pair, so either side may be the hero. If the first body
        // has no node, the result is null.
        engine::Node* a = c.getShapeA()->getBody()->getNode();
        engine::Node* b = c.getShapeB()->getBody()->getNode();
        return a && a->getName() == "hero" ? b : a;
    }

    engine::Node* hero = nullptr;
};

TEST_F(ContactRemovalTest, ListenerRemovesTheOtherNodeAndItIsDestroyed) {
    std::vector<std::string> seen;
    listen(layer(), seen, [](PhysicsContact& c) {
        engine::Node* bell = bellOf(c);
        EXPECT_EQ(bell->getReferenceCount(), 1u) << "only its parent holds it";
        // This drops the last reference, so the node is destroyed while the step is still
        // delivering contacts; the other bell's contact has to arrive all the same.
        bell->removeFromParent();
        return true;
    });
    stepFrames(1);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(layer()->getChildByName("bell1"), nullptr);
    EXPECT_EQ(layer()->getChildByName("bell2"), nullptr);
    EXPECT_THAT(world()->getAllBodies(), testing::ElementsAre(hero->getPhysicsBody()));
    step(0.5);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ContactRemovalTest, RemovingTheHeroBodyEndsItsContactsForTheStep) {
    std::vector<std::string> seen;
    // Keeps the body alive after its node lets go of it, so that its world can be checked below.
    RefPtr<PhysicsBody> heroBody(hero->getPhysicsBody());
    listen(layer(), seen, [this](PhysicsContact&) {
        hero->setPhysicsBody(nullptr);
        return true;
    });
    stepFrames(1);
    // Both pairs involve the hero's body, so detaching it in the first callback cancels the second
    // contact.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(hero->getPhysicsBody(), nullptr);
    EXPECT_EQ(heroBody->getWorld(), nullptr);
    EXPECT_EQ(world()->getAllBodies().size(), 2u);
    // Without a body the hero no longer moves with physics.
    heroBody->setVelocity(Vec2(0, 100));
    step(0.5);
    EXPECT_EQ(hero->getPosition(), Vec2(100, 500));
}

TEST_F(ContactRemovalTest, ListenerRemovedInItsCallbackHearsNoMoreFromTheStep) {
    std::vector<std::string> first, other;
    engine::EventListenerPhysicsContact* listener = nullptr;
    // The pointer is assigned after the lambda has been built, so it is captured by reference; a
    // copy would still be null when the callback runs.
    listener = listen(layer(), first, [&listener](PhysicsContact&) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        return true;
    });
    listen(hero, other);
    stepFrames(1);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(other.size(), 2u) << "the other listener still hears both";
}

TEST_F(ContactRemovalTest, BodiesAddedOrSwitchedInACallbackApplyAfterTheStep) {
    std::vector<std::string> seen;
    engine::Node* added = nullptr;
    engine::Node* freed = nullptr;
    listen(layer(), seen, [&](PhysicsContact& c) {
        added = box("added", Vec2(400, 800), Size(20, 20), true);
        layer()->addChild(added);
        freed = bellOf(c);
        freed->getPhysicsBody()->setDynamic(true);
        hero->getPhysicsBody()->setDynamic(false);
        return true;
    });
    // Gives the hero a motion that would carry on if the switch to static had no effect.
    hero->getPhysicsBody()->setVelocity(Vec2(0, 50));
    stepFrames(1);
    EXPECT_EQ(seen.size(), 1u) << "the hero and the other bell are both static now";
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getPhysicsBody()->getWorld(), world());
    EXPECT_FALSE(hero->getPhysicsBody()->isDynamic());
    const Vec2 frozen = hero->getPosition();
    step(0.5);
    EXPECT_EQ(hero->getPosition(), frozen);
    EXPECT_LT(added->getPositionY(), 800.f);
    EXPECT_LT(freed->getPositionY(), 500.f) << "now dynamic, it falls";
}

TEST_F(ContactRemovalTest, PausedListenerHearsNothingUntilResumed) {
    std::vector<std::string> seen;
    layer()->pause();
    listen(layer(), seen);
    // Both initial overlaps begin in this step, while the listener is paused, and are not
    // delivered after the resume. That is why a third bell is needed to cause a new contact.
    stepFrames(1);
    EXPECT_TRUE(seen.empty());
    layer()->resume();
    addBox("bell3", Vec2(100, 500), Size(10, 10), false, {8, ALL, 1});
    stepFrames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(samePair(seen[0], "hero", "bell3"));
}

TEST_F(ContactRemovalTest, ListenerOffStageOrOfAnotherSceneHearsNothing) {
    std::vector<std::string> offStage, fixed;
    // The node has no parent, so this reference is what keeps it alive while a listener is
    // attached to it.
    RefPtr<engine::Node> loose(engine::Node::create());
    listen(loose.get(), offStage);
    auto* global = engine::EventListenerPhysicsContact::create();
    global->onContactBegin = [&fixed](PhysicsContact&) {
        fixed.push_back("x");
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(global, 1);
    stepFrames(1);
    EXPECT_TRUE(offStage.empty());
    EXPECT_EQ(fixed.size(), 2u) << "a fixed-priority listener hears every world";
}

}  // namespace
}  // namespace test
}  // namespace clinic
