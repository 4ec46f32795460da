/*
 * Builds scenes at window size and ties the optional physics world to their time on stage. The
 * world exists only after initWithPhysics; init alone leaves it null, which onEnter and onExit
 * check.
 */
#include "engine/scene/Scene.h"

#include <new>

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() { return createWithInit<Scene>(); }

Scene* Scene::createWithPhysics() {
    auto* scene = new (std::nothrow) Scene();
    if (scene && scene->initWithPhysics()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

// The world goes first: members whose nodes are retained elsewhere let go of it.
Scene::~Scene() { m_physicsWorld.reset(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Scene::initWithPhysics() {
    // Qualified call: a subclass's own init override is not run from here.
    if (!Scene::init()) return false;
    m_physicsWorld = std::make_unique<PhysicsWorld>(this);
    return true;
}

void Scene::onEnter() {
    Node::onEnter();
    // Stepping starts after the nodes have entered, and onExit stops it before they leave.
    if (m_physicsWorld) m_physicsWorld->startStepping();
}

void Scene::onExit() {
    if (m_physicsWorld) m_physicsWorld->stopStepping();
    Node::onExit();
}

}  // namespace engine
