/*
 * Carries one acceleration sample to the listeners, held as its own copy so the sender's value
 * need not outlive construction.
 */
#pragma once

#include "engine/events/Acceleration.h"
#include "engine/events/Event.h"

namespace engine {

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION), m_acc(acc) {}

    const Acceleration& getAcceleration() const { return m_acc; }

private:
    Acceleration m_acc;
};

}  // namespace engine
