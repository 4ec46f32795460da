#pragma once

#include "engine/base/Ref.h"
#include "engine/events/EventCustom.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

class PhysicsWorld;

// Two shapes that started touching, dispatched to the contact listeners during a world step.
// It lives for that dispatch only; its shapes and their bodies are kept alive until it ends,
// even when a listener removes their nodes.
class PhysicsContact : public EventCustom {
public:
    static const char* const EVENT_NAME;

    enum class EventCode { BEGIN };

    PhysicsContact(PhysicsWorld* world, PhysicsShape* a, PhysicsShape* b);

    PhysicsShape* getShapeA() const { return m_shapeA.get(); }
    PhysicsShape* getShapeB() const { return m_shapeB.get(); }
    EventCode getEventCode() const { return EventCode::BEGIN; }
    PhysicsWorld* getWorld() const { return m_world; }

    // A listener answered false: the pair will not collide.
    void reject() { m_accepted = false; }
    bool isAccepted() const { return m_accepted; }

private:
    PhysicsWorld* m_world;  // borrowed, valid during the dispatch
    RefPtr<PhysicsShape> m_shapeA;
    RefPtr<PhysicsShape> m_shapeB;
    bool m_accepted = true;
};

}  // namespace engine
