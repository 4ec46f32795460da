#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsShape.h"

struct cpBody;

namespace engine {

class Node;
class PhysicsWorld;

// A rigid body attached to one node (Node::setPhysicsBody). The body sits at the world position
// of its node's anchor point; its shapes are centred there. It takes part in the physics world
// of the node's scene while the node is on stage, and joins when the node enters.
//
// Each world step: a body whose node the game moved (or whose ancestors moved) follows the node;
// then the node of a dynamic body follows the body (position, and rotation when rotation is
// enabled). Static bodies never move by themselves. Bodies do not follow node scale.
//
// Masks: a pair collides when each body's category matches the other's collision mask; the
// contact listeners hear the pair when either body's category matches the other's contact-test
// mask. Defaults: category all, collision all, contact test none.
class PhysicsBody : public Ref {
public:
    static constexpr int MASK_ALL = static_cast<int>(0xFFFFFFFFu);
    static constexpr int MASK_NONE = 0;
    // Mass of a dynamic body whose shapes give none (zero density or zero area).
    static constexpr float DEFAULT_MASS = 1.f;

    // A dynamic body with one box of `size` points centred on the body plus `offset`.
    // A negative or non-finite size or material value is logged and taken as 0.
    static PhysicsBody* createBox(const Size& size,
                                  const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                  const Vec2& offset = Vec2::ZERO);
    ~PhysicsBody() override;

    // Dynamic bodies move under gravity, velocity and collisions; static ones stay where their
    // node puts them. Turning static stops the body (its velocity becomes zero).
    void setDynamic(bool dynamic);
    bool isDynamic() const { return m_dynamic; }
    // Whether the world's gravity pulls this body (on by default).
    void setGravityEnable(bool enable) { m_gravityEnabled = enable; }
    bool isGravityEnabled() const { return m_gravityEnabled; }
    // The share of the velocity lost per second (0 keeps it; 1 stops the body within a second).
    void setLinearDamping(float damping);
    float getLinearDamping() const { return m_linearDamping; }
    // Points per second in world space. Ignored while static.
    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;
    // Off by default (fixed rotation): collisions do not turn the body; the node's own rotation
    // still turns it.
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return m_rotationEnabled; }

    void setCategoryBitmask(int mask) { m_categoryBitmask = mask; }
    int getCategoryBitmask() const { return m_categoryBitmask; }
    void setCollisionBitmask(int mask) { m_collisionBitmask = mask; }
    int getCollisionBitmask() const { return m_collisionBitmask; }
    void setContactTestBitmask(int mask) { m_contactTestBitmask = mask; }
    int getContactTestBitmask() const { return m_contactTestBitmask; }

    // World position (points) and rotation (degrees, clockwise) of the body.
    Vec2 getPosition() const;
    float getRotation() const;
    float getMass() const { return m_mass; }

    // The node it is attached to (borrowed), or null.
    Node* getNode() const { return m_node; }
    // The world it takes part in, or null (node off stage, or its scene has no world).
    PhysicsWorld* getWorld() const { return m_world; }
    const std::vector<RefPtr<PhysicsShape>>& getShapes() const { return m_shapes; }
    PhysicsShape* getFirstShape() const { return m_shapes.empty() ? nullptr : m_shapes.front().get(); }

    // Detaches the body from its node (same as node->setPhysicsBody(nullptr)); it leaves the
    // world. Safe inside a contact callback: the world applies it after the step.
    void removeFromNode();

    // --- engine internal ---
    cpBody* getCpBody() const { return m_body; }
    // Node side of the attachment; Node::setPhysicsBody calls it.
    void setNode(Node* node) {
        m_node = node;
        m_synced = false;
    }
    // The node's position or rotation changed.
    void onNodeTransformChanged();

private:
    friend class PhysicsWorld;
    PhysicsBody() = default;
    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
    bool init(const Size& size, const PhysicsMaterial& material, const Vec2& offset);

    // Mass and moment of inertia from the shapes, the fallback mass and the rotation setting.
    void applyMass();
    // The body takes the node's world anchor position and rotation.
    void pullFromNode();
    // Whether the node (or its ancestors) moved since the last sync.
    bool nodeMovedSinceSync() const;
    // The node takes the body's position (and rotation when enabled).
    void pushToNode();
    void recordSync();

    cpBody* m_body = nullptr;  // owned
    std::vector<RefPtr<PhysicsShape>> m_shapes;
    Node* m_node = nullptr;           // borrowed: the node retains us and clears this when it lets go
    PhysicsWorld* m_world = nullptr;  // borrowed: set while a member of that world
    // The world whose space holds the body's chipmunk objects (lags m_world inside a step).
    PhysicsWorld* m_spaceWorld = nullptr;
    bool m_dynamic = true;
    bool m_gravityEnabled = true;
    bool m_rotationEnabled = false;
    bool m_writingNode = false;  // set while pushToNode moves the node
    bool m_badNodeLogged = false;
    float m_linearDamping = 0.f;
    float m_mass = DEFAULT_MASS;
    int m_categoryBitmask = MASK_ALL;
    int m_collisionBitmask = MASK_ALL;
    int m_contactTestBitmask = MASK_NONE;
    // Node world anchor position and rotation at the last sync.
    Vec2 m_syncedPosition;
    float m_syncedRotation = 0.f;
    bool m_synced = false;
};

}  // namespace engine
