/*
 * Runs one Chipmunk space for a scene and keeps it matched to the member bodies. The scheduler
 * calls step, which splits the frame into substeps; a substep pulls moved nodes into their bodies,
 * steps the space, applies queued changes and pushes dynamic bodies back to their nodes. A body's
 * m_world says where it belongs and m_spaceWorld which space holds it, and reconcile brings the
 * second into line with the first. Contact listeners run inside the step, so membership and type
 * changes made there wait in m_deferred.
 */
#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {
namespace {

// After the nodes' own per-frame updates (priority 0), so that what they moved this frame
// counts in this frame's step.
constexpr int kStepPriority = INT_MAX / 2;
constexpr float kMaxSubstep = 1.f / 60.f;
constexpr int kMaxSubsteps = 8;

cpBool beginCallback(cpArbiter* arb, cpSpace*, cpDataPointer data) {
    return static_cast<PhysicsWorld*>(data)->handleContactBegin(arb) ? cpTrue : cpFalse;
}

bool matches(int category, int mask) {
    return (category & mask) != 0;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene* scene) : m_scene(scene) {
    m_space = cpSpaceNew();
    cpSpaceSetGravity(m_space, cpv(m_gravity.x, m_gravity.y));
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(m_space);
    handler->beginFunc = beginCallback;
    handler->userData = this;
}

PhysicsWorld::~PhysicsWorld() {
    // The scheduled callback captures this world, so it has to go before anything is torn down.
    stopStepping();
    // Members may outlive the world (their nodes retained elsewhere): they let go of it here.
    std::vector<RefPtr<PhysicsBody>> all = m_bodies;
    // The deferred list may hold bodies that have left m_bodies but are still in the space; they
    // must come out before it is freed.
    all.insert(all.end(), m_deferred.begin(), m_deferred.end());
    for (auto& body : all) {
        if (body->m_spaceWorld == this) removeFromSpace(body.get());
        if (body->m_world == this) body->m_world = nullptr;
    }
    m_bodies.clear();
    m_deferred.clear();
    cpSpaceFree(m_space);
}

void PhysicsWorld::setGravity(const Vec2& gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        log("PhysicsWorld: ignoring a non-finite gravity");
        return;
    }
    m_gravity = gravity;
    cpSpaceSetGravity(m_space, cpv(gravity.x, gravity.y));
}

std::vector<PhysicsBody*> PhysicsWorld::getAllBodies() const {
    std::vector<PhysicsBody*> out;
    out.reserve(m_bodies.size());
    for (const auto& b : m_bodies) out.push_back(b.get());
    return out;
}

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body || body->m_world == this) return;
    // If the old world is in the middle of a step, its space keeps the body for now; reconcile
    // then skips the insertion and a later stepOnce here completes it.
    if (body->m_world) body->m_world->removeBody(body);
    body->m_world = this;
    m_bodies.emplace_back(body);
    if (m_stepping)
        m_deferred.emplace_back(body);
    else
        reconcile(body);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (!body || body->m_world != this) return;
    // The entry erased below may be the last reference to the body.
    RefPtr<PhysicsBody> keep(body);
    body->m_world = nullptr;
    m_bodies.erase(std::remove_if(m_bodies.begin(), m_bodies.end(),
                                  [body](const RefPtr<PhysicsBody>& b) { return b.get() == body; }),
                   m_bodies.end());
    if (m_stepping)
        m_deferred.push_back(keep);
    else
        reconcile(body);
}

void PhysicsWorld::bodyChanged(PhysicsBody* body) {
    // A body outside this space needs nothing now, as reconcile sets its type before inserting it.
    if (!body || body->m_spaceWorld != this) return;
    if (m_stepping) {
        m_deferred.emplace_back(body);
        return;
    }
    reconcile(body);
    // A static body's shapes are indexed where they were; tell the space it moved.
    if (body->m_spaceWorld == this && !body->m_dynamic) cpSpaceReindexShapesForBody(m_space, body->m_body);
}

void PhysicsWorld::insertIntoSpace(PhysicsBody* body) {
    // Placed first, so that its shapes enter the space's index at the node's position.
    body->pullFromNode();
    cpSpaceAddBody(m_space, body->m_body);
    for (const auto& s : body->m_shapes) cpSpaceAddShape(m_space, s->getCpShape());
    body->m_spaceWorld = this;
}

void PhysicsWorld::removeFromSpace(PhysicsBody* body) {
    for (const auto& s : body->m_shapes) {
        if (cpSpaceContainsShape(m_space, s->getCpShape())) cpSpaceRemoveShape(m_space, s->getCpShape());
    }
    if (cpSpaceContainsBody(m_space, body->m_body)) cpSpaceRemoveBody(m_space, body->m_body);
    body->m_spaceWorld = nullptr;
}

// Compares wanted state with actual state, so repeated calls do no harm: a body removed and added
// again within one step is queued twice yet simply stays in the space.
void PhysicsWorld::reconcile(PhysicsBody* body) {
    const bool member = body->m_world == this;
    if (!member && body->m_spaceWorld == this) removeFromSpace(body);
    // The type asked for while the space was locked.
    const cpBodyType wanted = body->m_dynamic ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC;
    if (cpBodyGetType(body->m_body) != wanted) {
        cpBodySetType(body->m_body, wanted);
        body->applyMass();
    }
    if (member && !body->m_spaceWorld) insertIntoSpace(body);
}

void PhysicsWorld::applyDeferred() {
    std::vector<RefPtr<PhysicsBody>> pending;
    pending.swap(m_deferred);
    for (auto& body : pending) {
        // Another world's space still holds this body, and that world has to take it out.
        if (body->m_spaceWorld && body->m_spaceWorld != this) continue;
        reconcile(body.get());
    }
}

void PhysicsWorld::startStepping() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler) return;
    scheduler->scheduleUpdate(this, kStepPriority, false, [this](float dt) { step(dt); });
}

void PhysicsWorld::stopStepping() {
    if (Scheduler* scheduler = Director::getInstance()->getScheduler()) scheduler->unscheduleUpdate(this);
}

void PhysicsWorld::step(float dt) {
    // The first test blocks a nested step from a contact listener; the negated comparison also
    // rejects NaN.
    if (m_stepping || !(dt > 0.f) || !std::isfinite(dt)) return;
    // The small subtraction keeps rounding noise from adding a substep: 0.05 s gives ceil(2.9999)
    // = 3.
    int substeps = static_cast<int>(std::ceil(dt / kMaxSubstep - 1e-4f));
    substeps = std::max(1, std::min(substeps, kMaxSubsteps));
    // The cap matters when the count was clamped: a 1 s frame runs 8 substeps of 1/60 s, about
    // 0.133 s, and the rest is dropped.
    const float each = std::min(dt / static_cast<float>(substeps), kMaxSubstep);
    for (int i = 0; i < substeps; ++i) stepOnce(each);
}

void PhysicsWorld::stepOnce(float dt) {
    // Bodies whose nodes the game moved follow them.
    std::vector<RefPtr<PhysicsBody>> members = m_bodies;
    for (auto& body : members) {
        // A member still held by another world's space when it joined gets in now.
        if (!body->m_spaceWorld) reconcile(body.get());
        if (body->m_spaceWorld != this || !body->nodeMovedSinceSync()) continue;
        body->pullFromNode();
        if (!body->m_dynamic) cpSpaceReindexShapesForBody(m_space, body->m_body);
    }

    m_stepping = true;
    cpSpaceStep(m_space, dt);
    // Cleared before applyDeferred, because the space accepts changes again once cpSpaceStep has
    // returned.
    m_stepping = false;
    applyDeferred();

    // Copied afresh, since listeners may have added or removed members during the step.
    members = m_bodies;
    for (auto& body : members) {
        if (body->m_spaceWorld != this) continue;
        if (body->nodeMovedSinceSync()) {
            // Moved by a contact callback during the step: the node wins.
            body->pullFromNode();
            if (!body->m_dynamic) cpSpaceReindexShapesForBody(m_space, body->m_body);
        } else if (body->m_dynamic) {
            body->pushToNode();
        }
    }
}

// Decides whether a new pair collides, asking the listeners if the masks call for it. On false
// Chipmunk ignores the pair until the shapes separate.
bool PhysicsWorld::handleContactBegin(cpArbiter* arb) {
    CP_ARBITER_GET_SHAPES(arb, cpA, cpB);
    RefPtr<PhysicsShape> a(static_cast<PhysicsShape*>(cpShapeGetUserData(cpA)));
    RefPtr<PhysicsShape> b(static_cast<PhysicsShape*>(cpShapeGetUserData(cpB)));
    if (!a || !b) return false;
    // Held along with the shapes, because a listener may drop the last other reference during the
    // dispatch.
    RefPtr<PhysicsBody> bodyA(a->getBody());
    RefPtr<PhysicsBody> bodyB(b->getBody());
    // A body that left the world earlier in this step reports nothing more.
    if (!bodyA || !bodyB || bodyA->m_world != this || bodyB->m_world != this) return false;
    // A body turned static earlier in this step is still dynamic to Chipmunk, so such a pair can
    // reach this point.
    if (!bodyA->m_dynamic && !bodyB->m_dynamic) return false;

    // Both directions must match: with A as category 1, mask 2 and B as category 2, mask 4, 2 & 2
    // passes but 1 & 4 is 0, so they pass through each other.
    const bool collide = matches(bodyA->m_categoryBitmask, bodyB->m_collisionBitmask) &&
                         matches(bodyB->m_categoryBitmask, bodyA->m_collisionBitmask);
    const bool report = matches(bodyA->m_categoryBitmask, bodyB->m_contactTestBitmask) ||
                        matches(bodyB->m_categoryBitmask, bodyA->m_contactTestBitmask);
    if (!collide && !report) return false;

    bool accepted = true;
    if (report) {
        if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher()) {
            PhysicsContact contact(this, a.get(), b.get());
            dispatcher->dispatchEvent(&contact);
            accepted = contact.isAccepted();
        }
        // A listener may have removed a body that the locked space still holds; it must not push
        // anything.
        if (bodyA->m_world != this || bodyB->m_world != this) return false;
    }
    // A pair matched by the contact-test masks alone is reported but does not collide, whatever
    // the listeners answer.
    return collide && accepted;
}

}  // namespace engine
