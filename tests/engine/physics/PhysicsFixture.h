#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTest.h"

namespace clinic {
namespace test {

// Category, collision and contact-test masks of a body.
struct Masks {
    int category = engine::PhysicsBody::MASK_ALL;
    int collision = engine::PhysicsBody::MASK_ALL;
    int contactTest = engine::PhysicsBody::MASK_NONE;
};

// A running physics scene with a layer at the origin, and helpers for box nodes.
class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_scene = engine::Scene::createWithPhysics();
        ASSERT_NE(m_scene, nullptr);
        runScene(m_scene);
        world()->setGravity(engine::Vec2(0.f, -1000.f));
        m_layer = engine::Layer::create();
        m_scene->addChild(m_layer);
    }

    engine::PhysicsWorld* world() const { return m_scene->getPhysicsWorld(); }
    engine::Scene* scene() const { return m_scene; }
    engine::Layer* layer() const { return m_layer; }

    // A node centred at `pos` (anchor in the middle) carrying a box body of its own size.
    static engine::Node* box(const std::string& name, const engine::Vec2& pos, const engine::Size& size,
                             bool dynamic, Masks masks = Masks()) {
        engine::Node* node = engine::Node::create();
        node->setName(name);
        node->setContentSize(size);
        node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        node->setPosition(pos);
        // No bounce, so that a landing is one contact.
        engine::PhysicsBody* body =
            engine::PhysicsBody::createBox(size, engine::PhysicsMaterial(0.1f, 0.f, 0.5f));
        body->setDynamic(dynamic);
        body->setCategoryBitmask(masks.category);
        body->setCollisionBitmask(masks.collision);
        body->setContactTestBitmask(masks.contactTest);
        node->setPhysicsBody(body);
        return node;
    }

    engine::Node* addBox(const std::string& name, const engine::Vec2& pos, const engine::Size& size,
                         bool dynamic, Masks masks = Masks()) {
        engine::Node* node = box(name, pos, size, dynamic, masks);
        m_layer->addChild(node);
        return node;
    }

    static std::string nodeName(engine::PhysicsShape* shape) {
        engine::PhysicsBody* body = shape ? shape->getBody() : nullptr;
        engine::Node* node = body ? body->getNode() : nullptr;
        return node ? node->getName() : std::string("?");
    }

    // A contact listener on `node` (scene-graph priority) that records "A+B" names, then runs
    // `then` and answers its result.
    engine::EventListenerPhysicsContact* listen(
        engine::Node* node, std::vector<std::string>& seen,
        std::function<bool(engine::PhysicsContact&)> then = [](engine::PhysicsContact&) { return true; }) {
        auto* listener = engine::EventListenerPhysicsContact::create();
        listener->onContactBegin = [&seen, then](engine::PhysicsContact& contact) {
            seen.push_back(nodeName(contact.getShapeA()) + "+" + nodeName(contact.getShapeB()));
            return then(contact);
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

private:
    engine::Scene* m_scene = nullptr;  // held by the director
    engine::Layer* m_layer = nullptr;  // held by the scene
};

// "A+B" or "B+A": the order of a pair is the world's.
inline bool samePair(const std::string& seen, const std::string& a, const std::string& b) {
    return seen == a + "+" + b || seen == b + "+" + a;
}

}  // namespace test
}  // namespace clinic
