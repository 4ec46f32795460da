#pragma once

#include <functional>

#include "engine/events/EventListenerCustom.h"

namespace engine {

class PhysicsContact;

// Hears the contacts of the physics world. Register it with the event dispatcher; at
// scene-graph priority it follows its node (paused with the node's listeners, silent off stage)
// and only hears the world of its node's scene. Removing it inside onContactBegin stops it at
// once, also for later contacts of the same step.
class EventListenerPhysicsContact : public EventListenerCustom {
public:
    static EventListenerPhysicsContact* create();
    bool init();

    // Answers whether the contact is accepted (false: the pair does not collide).
    std::function<bool(PhysicsContact& contact)> onContactBegin;

    bool checkAvailable() const override;
    EventListenerPhysicsContact* clone() const override;

private:
    void handle(EventCustom* event);
};

}  // namespace engine
