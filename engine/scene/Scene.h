#pragma once

#include <memory>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

namespace engine {

// The root of a node tree that the director runs. Content size is the window size; anchor
// (0.5, 0.5), ignored for position, so the scene sits at the origin by its lower-left corner.
class Scene : public Node {
public:
    static Scene* create();
    // A scene with a physics world, stepped every frame while the scene is on stage.
    static Scene* createWithPhysics();
    Scene() = default;
    ~Scene() override;
    bool init() override;
    bool initWithPhysics();

    // The scene's physics world, or null for a plain scene.
    PhysicsWorld* getPhysicsWorld() const { return m_physicsWorld.get(); }

    void onEnter() override;
    void onExit() override;

private:
    std::unique_ptr<PhysicsWorld> m_physicsWorld;
};

}  // namespace engine
