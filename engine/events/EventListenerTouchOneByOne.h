#pragma once

#include <functional>

#include "engine/events/EventListener.h"

namespace engine {

class Touch;

// Hears one touch at a time. onTouchBegan answers whether the listener claims the touch; only a
// claimer hears that touch's moved, ended and cancelled. A swallowing claimer hides the touch
// from every listener after it. Handlers may be replaced at any time, also after registration
// and from inside a handler.
class EventListenerTouchOneByOne : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerTouchOneByOne* create();
    bool init();

    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    bool isSwallowTouches() const { return m_swallowTouches; }

    bool checkAvailable() const override;
    EventListenerTouchOneByOne* clone() const override;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool m_swallowTouches = false;
};

}  // namespace engine
