#include "engine/physics/EventListenerPhysicsContact.h"

#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

namespace engine {

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    return createWithInit<EventListenerPhysicsContact>();
}

bool EventListenerPhysicsContact::init() {
    return EventListenerCustom::init(PhysicsContact::EVENT_NAME,
                                     [this](EventCustom* event) { handle(event); });
}

void EventListenerPhysicsContact::handle(EventCustom* event) {
    auto* contact = static_cast<PhysicsContact*>(event);
    // A node's listener hears its own scene's world only (an outgoing scene may still step).
    Node* target = event->getCurrentTarget();
    if (target && contact->getWorld() && target->getScene() != contact->getWorld()->getScene()) return;
    // Copied: the handler may replace or drop itself.
    auto handler = onContactBegin;
    if (handler && !handler(*contact)) contact->reject();
}

bool EventListenerPhysicsContact::checkAvailable() const {
    return static_cast<bool>(onContactBegin);
}

EventListenerPhysicsContact* EventListenerPhysicsContact::clone() const {
    auto* copy = EventListenerPhysicsContact::create();
    if (!copy) return nullptr;
    copy->copySettingsFrom(*this);
    copy->onContactBegin = onContactBegin;
    return copy;
}

}  // namespace engine
