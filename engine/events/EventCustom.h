#pragma once

#include <string>

#include "engine/events/Event.h"

namespace engine {

// An event by name with an untyped payload (borrowed; the sender owns it).
class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), m_eventName(eventName) {}

    const std::string& getEventName() const { return m_eventName; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

private:
    std::string m_eventName;
    void* m_userData = nullptr;
};

}  // namespace engine
