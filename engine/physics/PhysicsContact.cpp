#include "engine/physics/PhysicsContact.h"

namespace engine {

const char* const PhysicsContact::EVENT_NAME = "__physics_contact";

PhysicsContact::PhysicsContact(PhysicsWorld* world, PhysicsShape* a, PhysicsShape* b)
    : EventCustom(EVENT_NAME), m_world(world), m_shapeA(a), m_shapeB(b) {}

}  // namespace engine
