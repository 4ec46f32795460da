/*
 * Wraps one Chipmunk body with its box shape and keeps it matched to a scene node. pullFromNode
 * writes the node's world anchor and rotation into the body, pushToNode writes the simulated
 * result back, and recordSync stores a snapshot by which nodeMovedSinceSync tells a move by the
 * game from one by the simulation. Chipmunk angles are counter-clockwise radians and node angles
 * clockwise degrees, so the sign flips at each crossing. Changes that a locked space cannot take
 * are left for the world to apply after the step.
 */
#include "engine/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Node moves smaller than this (points, degrees) count as none.
constexpr float kSyncEpsilon = 1e-4f;

float sanitised(float value, const char* what) {
    if (std::isfinite(value) && value >= 0.f) return value;
    log("PhysicsBody: %s %f is not a finite non-negative number; using 0", what, static_cast<double>(value));
    return 0.f;
}

// The world's gravity unless the body has it off; the body's linear damping on top of the
// space's own damping.
void velocityUpdate(cpBody* cpb, cpVect gravity, cpFloat damping, cpFloat dt) {
    auto* body = static_cast<PhysicsBody*>(cpBodyGetUserData(cpb));
    const bool gravityOn = !body || body->isGravityEnabled();
    cpBodyUpdateVelocity(cpb, gravityOn ? gravity : cpvzero, damping, dt);
    if (body && body->getLinearDamping() > 0.f) {
        // Damping 3 over a 1/60 s step keeps 0.95 of the velocity. The floor of 0 stops a large
        // damping times dt from reversing the motion.
        const cpFloat keep = std::max(0.0, 1.0 - static_cast<cpFloat>(body->getLinearDamping()) * dt);
        cpBodySetVelocity(cpb, cpvmult(cpBodyGetVelocity(cpb), keep));
    }
}

// World rotation of a node, degrees clockwise (ancestors' rotations added up).
float worldRotation(const Node* node) {
    float r = 0.f;
    for (const Node* n = node; n; n = n->getParent()) r += n->getRotation();
    return r;
}

Vec2 worldAnchor(const Node* node) {
    return node->convertToWorldSpaceAR(Vec2::ZERO);
}

}  // namespace

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    return createWithInit<PhysicsBody>(size, material, offset);
}

bool PhysicsBody::init(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    const Size box(sanitised(size.width, "box width"), sanitised(size.height, "box height"));
    const PhysicsMaterial mat(sanitised(material.density, "density"),
                              sanitised(material.restitution, "restitution"),
                              sanitised(material.friction, "friction"));
    Vec2 off = offset;
    if (!std::isfinite(off.x) || !std::isfinite(off.y)) {
        log("PhysicsBody: the box offset is not finite; using (0, 0)");
        off = Vec2::ZERO;
    }
    // The infinite moment matches the default of rotation being off; applyMass sets the real mass
    // once the shape exists.
    m_body = cpBodyNew(DEFAULT_MASS, INFINITY);
    if (!m_body) return false;
    cpBodySetUserData(m_body, this);
    cpBodySetVelocityUpdateFunc(m_body, velocityUpdate);
    auto* shape = createWithInit<PhysicsShape>(this, box, mat, off);
    if (!shape) return false;
    m_shapes.emplace_back(shape);
    applyMass();
    return true;
}

PhysicsBody::~PhysicsBody() {
    // A world retains its members and anything it still has to take out of its space, so by
    // now the body is in no space.
    m_shapes.clear();
    if (m_body) cpBodyFree(m_body);
}

void PhysicsBody::applyMass() {
    // Chipmunk refuses a mass on a static body, so m_mass keeps its last value until the body
    // turns dynamic.
    if (cpBodyGetType(m_body) != CP_BODY_TYPE_DYNAMIC) return;
    float mass = 0.f;
    for (const auto& s : m_shapes) mass += s->getMaterial().density * s->getArea();
    // Written as a negated comparison so that NaN falls back too.
    if (!(mass > 0.f) || !std::isfinite(mass)) mass = DEFAULT_MASS;
    m_mass = mass;
    cpBodySetMass(m_body, mass);
    cpFloat moment = INFINITY;
    if (m_rotationEnabled) {
        // Each box takes a share of the mass by area, turning about the body's position.
        float area = 0.f;
        for (const auto& s : m_shapes) area += s->getArea();
        moment = 0.0;
        for (const auto& s : m_shapes) {
            const cpFloat share =
                area > 0.f ? mass * s->getArea() / area : mass / static_cast<cpFloat>(m_shapes.size());
            const Vec2& o = s->getOffset();
            // Parallel-axis rule: a 40x20 box of mass 80 has 80 * (1600 + 400) / 12 = 13333 about
            // its own centre, and an offset of (10, 0) adds 80 * 100 = 8000.
            moment += cpMomentForBox(share, s->getSize().width, s->getSize().height) +
                      share * (static_cast<cpFloat>(o.x) * o.x + static_cast<cpFloat>(o.y) * o.y);
        }
        // A centred box of zero size gives moment 0, which Chipmunk cannot divide by; infinity
        // makes it unturnable instead.
        if (!(moment > 0.0) || !std::isfinite(moment)) moment = INFINITY;
    }
    cpBodySetMoment(m_body, moment);
}

void PhysicsBody::setDynamic(bool dynamic) {
    if (m_dynamic == dynamic) return;
    m_dynamic = dynamic;
    if (m_spaceWorld && m_spaceWorld->isLocked()) {
        // The space cannot change inside a step; the world switches the body after it.
        m_spaceWorld->bodyChanged(this);
        return;
    }
    // Turning dynamic resets Chipmunk's mass and moment, so applyMass has to come after the type
    // change.
    cpBodySetType(m_body, dynamic ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC);
    applyMass();
    if (m_spaceWorld) m_spaceWorld->bodyChanged(this);
}

void PhysicsBody::setLinearDamping(float damping) {
    m_linearDamping = sanitised(damping, "linear damping");
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) {
        log("PhysicsBody: ignoring a non-finite velocity");
        return;
    }
    // Asks Chipmunk rather than m_dynamic: the two differ from a setDynamic call inside a step
    // until that step ends.
    if (cpBodyGetType(m_body) != CP_BODY_TYPE_DYNAMIC) return;
    cpBodySetVelocity(m_body, cpv(velocity.x, velocity.y));
}

Vec2 PhysicsBody::getVelocity() const {
    const cpVect v = cpBodyGetVelocity(m_body);
    return Vec2(static_cast<float>(v.x), static_cast<float>(v.y));
}

void PhysicsBody::setRotationEnable(bool enable) {
    if (m_rotationEnabled == enable) return;
    m_rotationEnabled = enable;
    // With an infinite moment no collision could slow the spin, so leftover spin would go on for
    // good.
    if (!enable) cpBodySetAngularVelocity(m_body, 0.0);
    applyMass();
}

Vec2 PhysicsBody::getPosition() const {
    const cpVect p = cpBodyGetPosition(m_body);
    return Vec2(static_cast<float>(p.x), static_cast<float>(p.y));
}

float PhysicsBody::getRotation() const {
    return static_cast<float>(-cpBodyGetAngle(m_body) * 180.0 / kPi);
}

void PhysicsBody::removeFromNode() {
    if (m_node) m_node->setPhysicsBody(nullptr);
}

void PhysicsBody::onNodeTransformChanged() {
    // While pushToNode is between its two setters the node has a new position but an old rotation;
    // the flag keeps that mix out of the body.
    if (m_writingNode || !m_node) return;
    // Inside a step the world catches the move after it.
    if (m_spaceWorld && m_spaceWorld->isLocked()) return;
    pullFromNode();
    if (m_spaceWorld && !m_dynamic) m_spaceWorld->bodyChanged(this);
}

void PhysicsBody::pullFromNode() {
    if (!m_node) return;
    const Vec2 p = worldAnchor(m_node);
    const float r = worldRotation(m_node);
    // Chipmunk aborts on a non-finite position; such a node leaves its body where it was.
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r)) {
        cpBodySetPosition(m_body, cpv(p.x, p.y));
        cpBodySetAngle(m_body, -r * kPi / 180.0);
    } else if (!m_badNodeLogged) {
        log("PhysicsBody: node \"%s\" has no finite world position; its body stays put",
            m_node->getName().c_str());
        m_badNodeLogged = true;
    }
    recordSync();
}

bool PhysicsBody::nodeMovedSinceSync() const {
    if (!m_node) return false;
    // setNode clears the flag, so a newly attached body counts as moved and takes its node's
    // place.
    if (!m_synced) return true;
    const Vec2 p = worldAnchor(m_node);
    return std::fabs(p.x - m_syncedPosition.x) > kSyncEpsilon ||
           std::fabs(p.y - m_syncedPosition.y) > kSyncEpsilon ||
           std::fabs(worldRotation(m_node) - m_syncedRotation) > kSyncEpsilon;
}

void PhysicsBody::pushToNode() {
    if (!m_node) return;
    // Held because the setters below may run code that detaches the body or drops the node.
    RefPtr<Node> node(m_node);
    const cpVect p = cpBodyGetPosition(m_body);
    Vec2 local(static_cast<float>(p.x), static_cast<float>(p.y));
    if (Node* parent = node->getParent()) local = parent->convertToNodeSpace(local);
    // Such a node is placed by its corner, not its anchor: with the anchor at (20, 10) points, a
    // body at (100, 50) gives position (80, 40).
    if (node->isIgnoreAnchorPointForPosition()) local = local - node->getAnchorPointInPoints();
    // Never hand a node a non-finite position.
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return;
    m_writingNode = true;
    node->setPosition(local);
    if (m_rotationEnabled) {
        // Rotations add up along the ancestors, so a body at 30 degrees under a parent at 10 gives
        // the node 20.
        const float parentRotation = node->getParent() ? worldRotation(node->getParent()) : 0.f;
        node->setRotation(getRotation() - parentRotation);
    }
    m_writingNode = false;
    // recordSync reads m_node, which may now be null. If it is another node, m_synced stays false
    // and the body will follow that one.
    if (m_node == node.get()) recordSync();
}

void PhysicsBody::recordSync() {
    // Reads back the node, not the body, so float rounding in the conversions does not look like a
    // move by the game.
    m_syncedPosition = worldAnchor(m_node);
    m_syncedRotation = worldRotation(m_node);
    m_synced = true;
}

}  // namespace engine
