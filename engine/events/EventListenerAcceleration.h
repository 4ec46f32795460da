#pragma once

#include <functional>

#include "engine/events/Acceleration.h"
#include "engine/events/EventListener.h"

namespace engine {

// Hears accelerometer samples. Each listener gets its own copy of the sample, so every listener
// sees the same values whatever the others do with theirs.
class EventListenerAcceleration : public EventListener {
public:
    static const ListenerID LISTENER_ID;
    using Callback = std::function<void(Acceleration*, Event*)>;

    static EventListenerAcceleration* create(const Callback& callback);
    bool init(const Callback& callback);

    bool checkAvailable() const override;
    EventListenerAcceleration* clone() const override;

    Callback onAccelerationEvent;
};

}  // namespace engine
