/*
 * Checks how physics bodies and scene nodes drive each other. The world moves a dynamic body and
 * the result is written back to its node in the parent's space, while a static body follows its
 * node. A body belongs to a world only while its node is on stage in a scene that has one, so
 * several tests move nodes, bodies and scenes around and watch getWorld. Free fall is compared
 * with a closed formula.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "engine/scene/Director.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace clinic {
namespace test {
namespace {

using engine::PhysicsBody;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;

// Drop of a body starting at rest after n steps of dt under g (semi-implicit Euler).
// Chipmunk moves bodies by their velocity before gravity changes it.
float dropAfter(int n, float g, float dt) {
    // Step k moves the body by the speed gained in the k - 1 steps before it, so the moves add up
    // to 0 + 1 + ... + (n - 1) = n(n - 1) / 2. For 60 steps of 1/60 s under 1000 that gives 1770 *
    // 1000 / 3600, about 491.7, where the continuous formula gives 500. The result is a positive
    // distance; a single step gives 0.
    return g * dt * dt * static_cast<float>(n * (n - 1)) / 2.f;
}

class PhysicsBodyTest : public PhysicsTest {};

TEST_F(PhysicsBodyTest, DynamicBodyFallsUnderWorldGravityAndItsNodeFollows) {
    engine::Node* hero = addBox("hero", Vec2(100, 800), Size(40, 40), true);
    engine::Node* floating = addBox("floating", Vec2(300, 800), Size(40, 40), true);
    floating->getPhysicsBody()->setGravityEnable(false);
    engine::Node* wall = addBox("wall", Vec2(500, 800), Size(40, 40), false);

    step(1.0);
    EXPECT_NEAR(hero->getPositionY(), 800.f - dropAfter(60, 1000.f, kFrame), 0.5f);
    EXPECT_FLOAT_EQ(hero->getPositionX(), 100.f);
    // Speed does not lag like position: 60 steps of 1000 / 60 give the full 1000.
    EXPECT_NEAR(hero->getPhysicsBody()->getVelocity().y, -1000.f, 0.5f);
    EXPECT_FLOAT_EQ(hero->getRotation(), 0.f);
    EXPECT_EQ(floating->getPosition(), Vec2(300, 800)) << "gravity off";
    EXPECT_EQ(wall->getPosition(), Vec2(500, 800)) << "static";
}

TEST_F(PhysicsBodyTest, DefaultsAndGravitySetting) {
    EXPECT_EQ(engine::Scene::createWithPhysics()->getPhysicsWorld()->getGravity(), Vec2(0, -98));
    RefPtr<PhysicsBody> body(PhysicsBody::createBox(Size(10, 20)));
    EXPECT_TRUE(body->isDynamic());
    EXPECT_TRUE(body->isGravityEnabled());
    EXPECT_FALSE(body->isRotationEnabled());
    EXPECT_EQ(body->getCategoryBitmask(), PhysicsBody::MASK_ALL);
    EXPECT_EQ(body->getCollisionBitmask(), PhysicsBody::MASK_ALL);
    EXPECT_EQ(body->getContactTestBitmask(), 0);
    const engine::PhysicsMaterial& m = body->getFirstShape()->getMaterial();
    EXPECT_FLOAT_EQ(m.density, 0.1f);
    EXPECT_FLOAT_EQ(m.restitution, 0.5f);
    EXPECT_FLOAT_EQ(m.friction, 0.5f);
    // Mass is density times area: 0.1 * 200 = 20.
    EXPECT_FLOAT_EQ(body->getMass(), 0.1f * 10 * 20);

    world()->setGravity(Vec2(0, 0));
    engine::Node* n = addBox("n", Vec2(100, 500), Size(20, 20), true);
    step(0.5);
    EXPECT_EQ(n->getPosition(), Vec2(100, 500));
    EXPECT_EQ(scene()->getPhysicsWorld(), world());
    EXPECT_EQ(engine::Scene::create()->getPhysicsWorld(), nullptr);
}

TEST_F(PhysicsBodyTest, VelocityReplacesTheCurrentOneAndDampingSlowsIt) {
    engine::Node* hero = addBox("hero", Vec2(100, 300), Size(40, 40), true);
    step(0.5);
    ASSERT_LT(hero->getPhysicsBody()->getVelocity().y, -400.f);
    // The body falls at about 500 by now, so adding 280 instead of replacing would leave it
    // falling.
    hero->getPhysicsBody()->setVelocity(Vec2(0, 280));
    EXPECT_EQ(hero->getPhysicsBody()->getVelocity(), Vec2(0, 280)) << "replaced, not added";
    const float y = hero->getPositionY();
    stepFrames(1);
    EXPECT_GT(hero->getPositionY(), y);

    engine::Node* slow = addBox("slow", Vec2(300, 300), Size(40, 40), true);
    slow->getPhysicsBody()->setGravityEnable(false);
    slow->getPhysicsBody()->setLinearDamping(1.f);
    slow->getPhysicsBody()->setVelocity(Vec2(100, 0));
    step(0.5);
    // With damping 1 each step multiplies the speed by 1 - dt, so 30 steps leave 100 * (59/60)^30,
    // about 60.4.
    EXPECT_NEAR(slow->getPhysicsBody()->getVelocity().x, 100.f * std::pow(1.f - kFrame, 30.f), 0.5f);
    EXPECT_FLOAT_EQ(slow->getPhysicsBody()->getVelocity().y, 0.f);
}

TEST_F(PhysicsBodyTest, SwitchingToStaticFreezesTheBodyAndBackToDynamicLetsItFall) {
    engine::Node* hero = addBox("hero", Vec2(100, 800), Size(40, 40), true);
    step(0.25);
    PhysicsBody* body = hero->getPhysicsBody();
    body->setDynamic(false);
    EXPECT_FALSE(body->isDynamic());
    EXPECT_EQ(body->getVelocity(), Vec2(0, 0));
    const Vec2 frozen = hero->getPosition();
    // A velocity given to a static body neither moves it now nor comes back later: the fall after
    // setDynamic(true) is measured from rest.
    body->setVelocity(Vec2(0, 500));
    step(0.5);
    EXPECT_EQ(hero->getPosition(), frozen);

    body->setDynamic(true);
    EXPECT_FLOAT_EQ(body->getMass(), 0.1f * 40 * 40);
    step(0.5);
    EXPECT_NEAR(hero->getPositionY(), frozen.y - dropAfter(30, 1000.f, kFrame), 0.5f);
}

// A box dropped with its centre past the floor's edge tips over only when rotation is enabled.
TEST_F(PhysicsBodyTest, RotationFollowsTheBodyOnlyWhenEnabled) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "rotation enabled" : "fixed rotation");
        // Clears the first pass's boxes so that both passes start from the same layout.
        layer()->removeAllChildren();
        addBox("floor", Vec2(100, 100), Size(200, 20), false);
        // The floor ends at x = 200 with its top at 110. The box spans 197 to 217 with its bottom
        // at 120, so it falls 10 and lands with 3 units on the floor and its centre 7 beyond the
        // edge.
        engine::Node* hero = addBox("hero", Vec2(207, 140), Size(20, 40), true);
        hero->getPhysicsBody()->setRotationEnable(enabled);
        step(1.0);
        if (enabled)
            EXPECT_GT(std::fabs(hero->getRotation()), 5.f);
        else
            EXPECT_FLOAT_EQ(hero->getRotation(), 0.f);
    }
}

TEST_F(PhysicsBodyTest, NodeRotationTurnsTheBody) {
    engine::Node* car = addBox("car", Vec2(100, 100), Size(20, 40), false);
    car->setRotation(8.f);
    EXPECT_NEAR(car->getPhysicsBody()->getRotation(), 8.f, 1e-4f);
    // The body holds the world angle, 8 + 2 = 10. The node's own turn counts at once, while the
    // parent's is picked up by the next step.
    layer()->setRotation(2.f);
    stepFrames(1);
    EXPECT_NEAR(car->getPhysicsBody()->getRotation(), 10.f, 1e-4f);
}

TEST_F(PhysicsBodyTest, BodySitsAtTheWorldPositionOfTheNodeAnchor) {
    layer()->setPosition(Vec2(50, 0));
    // Anchor in the middle: the box is centred on the node's content.
    engine::Node* sprite = addBox("sprite", Vec2(100, 300), Size(40, 40), false);
    EXPECT_EQ(sprite->getPhysicsBody()->getPosition(), Vec2(150, 300));
    // A plain node (anchor 0, 0) has its box centred on its position.
    engine::Node* plain = engine::Node::create();
    plain->setContentSize(Size(40, 40));
    plain->setPosition(Vec2(200, 300));
    plain->setPhysicsBody(PhysicsBody::createBox(Size(40, 40)));
    layer()->addChild(plain);
    EXPECT_EQ(plain->getPhysicsBody()->getPosition(), Vec2(250, 300));
    // A falling node stays in its parent's space.
    engine::Node* hero = addBox("hero", Vec2(300, 800), Size(40, 40), true);
    step(0.5);
    // The body's world x of 350 is turned back into the layer's space before it reaches the node;
    // otherwise the node would jump by the layer's offset of 50.
    EXPECT_FLOAT_EQ(hero->getPositionX(), 300.f);
    EXPECT_FLOAT_EQ(hero->getPhysicsBody()->getPosition().x, 350.f);
}

TEST_F(PhysicsBodyTest, StaticBodyFollowsItsNodeAndItsParent) {
    engine::Node* wall = addBox("wall", Vec2(600, 300), Size(20, 100), false);
    wall->setPosition(Vec2(591, 300));
    EXPECT_EQ(wall->getPhysicsBody()->getPosition(), Vec2(591, 300)) << "at once";
    // The wall's own setter is not called here, so the step has to work out the new world
    // position: 591 - 9 = 582.
    layer()->setPosition(Vec2(-9, 0));
    stepFrames(1);
    EXPECT_EQ(wall->getPhysicsBody()->getPosition(), Vec2(582, 300)) << "at the next step";
}

TEST_F(PhysicsBodyTest, BodyJoinsTheWorldWhenItsNodeEntersAndLeavesWhenItExits) {
    RefPtr<engine::Node> group(engine::Node::create());
    // Unlike addBox, box leaves the node out of the layer, so its body has no world yet.
    engine::Node* hero = box("hero", Vec2(100, 800), Size(40, 40), true);
    group->addChild(hero);
    PhysicsBody* body = hero->getPhysicsBody();
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_EQ(body->getNode(), hero);
    step(0.5);
    EXPECT_EQ(hero->getPosition(), Vec2(100, 800)) << "off stage";

    layer()->addChild(group.get());
    EXPECT_EQ(body->getWorld(), world());
    EXPECT_THAT(world()->getAllBodies(), testing::ElementsAre(body));
    step(0.5);
    EXPECT_LT(hero->getPositionY(), 800.f);

    group->removeFromParent();
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_TRUE(world()->getAllBodies().empty());
    const Vec2 left = hero->getPosition();
    step(0.5);
    EXPECT_EQ(hero->getPosition(), left);

    // The body is in no world during this move, so the new place has to be taken over when the
    // node enters again.
    hero->setPosition(Vec2(100, 800));
    layer()->addChild(group.get());
    EXPECT_EQ(body->getPosition(), Vec2(100, 800)) << "joins where its node is";
    stepFrames(1);
    EXPECT_LT(hero->getPositionY(), 800.f);
}

TEST_F(PhysicsBodyTest, BodyMovesBetweenNodesAndCanBeTakenOff) {
    engine::Node* a = addBox("a", Vec2(100, 800), Size(40, 40), true);
    engine::Node* b = addBox("b", Vec2(300, 800), Size(40, 40), true);
    // Keeps the body alive once it belongs to no node.
    RefPtr<PhysicsBody> body(a->getPhysicsBody());
    // A body has one node at a time: giving it to b takes it from a and pushes out the body b had.
    b->setPhysicsBody(body.get());
    EXPECT_EQ(a->getPhysicsBody(), nullptr);
    EXPECT_EQ(body->getNode(), b);
    EXPECT_EQ(world()->getAllBodies().size(), 1u) << "b's own body left too";
    step(0.25);
    EXPECT_EQ(a->getPosition(), Vec2(100, 800));
    EXPECT_LT(b->getPositionY(), 800.f);

    body->removeFromNode();
    EXPECT_EQ(b->getPhysicsBody(), nullptr);
    EXPECT_EQ(body->getNode(), nullptr);
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_TRUE(world()->getAllBodies().empty());
}

TEST_F(PhysicsBodyTest, WorldStepsOnlyWhileItsSceneIsOnStage) {
    engine::Node* hero = addBox("hero", Vec2(100, 800), Size(40, 40), true);
    director()->pushScene(engine::Scene::create());
    // Lets the scene change take effect before the position is noted.
    stepFrames(1);
    const Vec2 paused = hero->getPosition();
    step(0.5);
    EXPECT_EQ(hero->getPosition(), paused);
    director()->popScene();
    step(0.5);
    EXPECT_LT(hero->getPositionY(), paused.y);
}

TEST_F(PhysicsBodyTest, BodiesInAPlainSceneStayIdle) {
    engine::Scene* plain = runEmptyScene();
    engine::Node* hero = box("hero", Vec2(100, 800), Size(40, 40), true);
    // This scene runs but has no physics world, so the body has nothing to join and gravity does
    // not reach it.
    plain->addChild(hero);
    step(0.5);
    EXPECT_EQ(hero->getPhysicsBody()->getWorld(), nullptr);
    EXPECT_EQ(hero->getPosition(), Vec2(100, 800));
}

TEST_F(PhysicsBodyTest, NodesOutlivingTheirSceneLetGoOfItsWorld) {
    RefPtr<engine::Node> hero(addBox("hero", Vec2(100, 800), Size(40, 40), true));
    // This body never joins a world, while hero's was in the one that goes away.
    RefPtr<engine::Node> loose(box("loose", Vec2(100, 800), Size(40, 40), true));
    runEmptyScene();
    stepFrames(2);
    EXPECT_EQ(hero->getPhysicsBody()->getWorld(), nullptr);
    // From here on, changes to the body and node, and their destruction, must not reach for the
    // former world.
    hero->getPhysicsBody()->setDynamic(false);
    hero->setPosition(Vec2(1, 1));
    hero.reset();
    loose.reset();
}

TEST_F(PhysicsBodyTest, BadValuesAreLoggedAndReplacedBySafeOnes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Bad values are replaced, not refused: both sides become 0 and so does the negative
    // restitution. With no area the mass falls back to DEFAULT_MASS.
    RefPtr<PhysicsBody> body(PhysicsBody::createBox(Size(-5, nan), engine::PhysicsMaterial(nan, -1, 0.5f)));
    ASSERT_TRUE(body);
    EXPECT_TRUE(logContains("box width"));
    EXPECT_TRUE(logContains("density"));
    EXPECT_EQ(body->getFirstShape()->getSize(), Size(0, 0));
    EXPECT_FLOAT_EQ(body->getFirstShape()->getMaterial().restitution, 0.f);
    EXPECT_FLOAT_EQ(body->getMass(), PhysicsBody::DEFAULT_MASS);

    // A massless material still gives a body that falls.
    engine::Node* ghost = engine::Node::create();
    ghost->setPosition(Vec2(100, 800));
    ghost->setPhysicsBody(PhysicsBody::createBox(Size(40, 40), engine::PhysicsMaterial(0, 0, 0)));
    layer()->addChild(ghost);
    // The refused velocity leaves the body at rest and the refused gravity leaves (0, -1000), so
    // the fall matches the plain 30-step drop.
    ghost->getPhysicsBody()->setVelocity(Vec2(nan, 0));
    EXPECT_TRUE(logContains("non-finite velocity"));
    world()->setGravity(Vec2(0, nan));
    EXPECT_EQ(world()->getGravity(), Vec2(0, -1000));
    step(0.5);
    EXPECT_NEAR(ghost->getPositionY(), 800.f - dropAfter(30, 1000.f, kFrame), 0.5f);
    EXPECT_TRUE(std::isfinite(ghost->getPositionX()));
}

TEST_F(PhysicsBodyTest, NodesWithoutAFiniteWorldPositionLeaveTheirBodiesInPlace) {
    engine::Node* lost = addBox("lost", Vec2(100, 500), Size(20, 20), false);
    lost->setPosition(Vec2(std::numeric_limits<float>::infinity(), 0));
    EXPECT_EQ(lost->getPhysicsBody()->getPosition(), Vec2(100, 500));
    EXPECT_TRUE(logContains("node \"lost\" has no finite world position"));
    // A dynamic body under a parent scaled to nothing keeps a usable node.
    engine::Node* flat = engine::Node::create();
    layer()->addChild(flat);
    engine::Node* hero = box("hero", Vec2(100, 800), Size(20, 20), true);
    flat->addChild(hero);
    // A scale of 0 cannot be inverted, so no local position matches the body's world position. The
    // node must still end up with finite numbers.
    flat->setScale(0.f);
    step(0.25);
    EXPECT_TRUE(std::isfinite(hero->getPositionX()) && std::isfinite(hero->getPositionY()));
}

TEST_F(PhysicsBodyTest, LongFramesAreSplitIntoShortSteps) {
    engine::Node* hero = addBox("hero", Vec2(100, 800), Size(40, 40), true);
    // Four short steps drop the body by 6 * 1000 / 3600, about 1.7. One step of 4/60 s would not
    // move it at all, since it moves by the speed from before the step.
    director()->mainLoop(4.f / 60.f);
    EXPECT_NEAR(hero->getPositionY(), 800.f - dropAfter(4, 1000.f, kFrame), 0.5f);
    // A floor is not tunnelled through by a stall.
    engine::Node* floor = addBox("floor", Vec2(300, 100), Size(200, 20), false);
    engine::Node* rock = addBox("rock", Vec2(300, 130), Size(20, 20), true);
    // At 600 a second the rock covers 80 units in 8/60 s. A single step would take it from 130 to
    // 50, past the floor between 90 and 110, with no contact on the way.
    rock->getPhysicsBody()->setVelocity(Vec2(0, -600));
    director()->mainLoop(8.f / 60.f);
    EXPECT_GT(rock->getPositionY(), floor->getPositionY());
}

}  // namespace
}  // namespace test
}  // namespace clinic
