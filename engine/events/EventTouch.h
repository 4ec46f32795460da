/*
 * Carries a batch of touches and the phase they share through one dispatch; setting them copies
 * the vector of pointers but takes no ownership, so the touches must outlive the event's use.
 */
#pragma once

#include <vector>

#include "engine/events/Event.h"

namespace engine {

class Touch;

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}

    EventCode getEventCode() const { return m_code; }
    void setEventCode(EventCode code) { m_code = code; }
    // Borrowed for the dispatch.
    const std::vector<Touch*>& getTouches() const { return m_touches; }
    void setTouches(const std::vector<Touch*>& touches) { m_touches = touches; }

private:
    EventCode m_code = EventCode::BEGAN;
    std::vector<Touch*> m_touches;
};

}  // namespace engine
