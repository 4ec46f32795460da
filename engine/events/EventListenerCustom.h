#pragma once

#include <functional>
#include <string>

#include "engine/events/EventListener.h"

namespace engine {

class EventCustom;

// Hears custom events of one name. Subclasses (for example a physics contact listener) may
// register under their own name and dispatch their own EventCustom subclass.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, const Callback& callback);
    bool init(const std::string& eventName, const Callback& callback);

    bool checkAvailable() const override;
    EventListenerCustom* clone() const override;

protected:
    Callback m_callback;
};

}  // namespace engine
