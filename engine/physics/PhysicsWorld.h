#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

struct cpSpace;
struct cpArbiter;

namespace engine {

class PhysicsBody;
class Scene;

// The physics world of a scene (Scene::createWithPhysics), on Chipmunk2D. World space is the
// scene's space in design points, y up. The scene steps the world once per frame with the
// frame's dt while it is on stage, after the per-frame updates of its nodes.
//
// Contacts: when two shapes start touching and either body's category matches the other's
// contact-test mask, a PhysicsContact is dispatched through the event dispatcher to the
// contact listeners (EventListenerPhysicsContact). Any listener answering false rejects the
// contact: the pair does not collide until it has separated. Pairs of static bodies are never
// tested.
//
// Inside a step (in contact callbacks) bodies may be added, removed, switched between dynamic
// and static, and their nodes removed or destroyed: the world applies those changes after the
// step, and a body that left the world reports no further contacts from that step.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Points per second squared; (0, -98) by default.
    void setGravity(const Vec2& gravity);
    const Vec2& getGravity() const { return m_gravity; }

    // Advances the world by `dt` seconds (split into steps of at most one 60th; at most 8).
    void step(float dt);
    // Whether a step is running (its changes are being deferred).
    bool isLocked() const { return m_stepping; }

    // The scene that owns the world (borrowed).
    Scene* getScene() const { return m_scene; }
    // The member bodies in the order they joined.
    std::vector<PhysicsBody*> getAllBodies() const;

    // Nodes call these when a node with a body enters or leaves the stage.
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    // A member's type changed, or its static body moved (engine internal).
    void bodyChanged(PhysicsBody* body);

    // Starts and stops the per-frame step (the scene's enter and exit).
    void startStepping();
    void stopStepping();

    // Chipmunk's begin callback for a new touching pair; answers whether the pair collides.
    bool handleContactBegin(cpArbiter* arb);

private:
    void stepOnce(float dt);
    // Brings the space in line with the members (after a step, or at once when unlocked).
    void reconcile(PhysicsBody* body);
    void applyDeferred();
    void insertIntoSpace(PhysicsBody* body);
    void removeFromSpace(PhysicsBody* body);

    Scene* m_scene;              // borrowed: the scene owns the world
    cpSpace* m_space = nullptr;  // owned
    Vec2 m_gravity{0.f, -98.f};
    bool m_stepping = false;
    std::vector<RefPtr<PhysicsBody>> m_bodies;
    // Bodies changed during a step, kept alive until the change is applied.
    std::vector<RefPtr<PhysicsBody>> m_deferred;
};

}  // namespace engine
