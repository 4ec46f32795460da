/*
 * Implements the listener kinds and the test that decides whether one may fire. Keyboard,
 * acceleration and custom listeners install a lambda as m_onEvent, which casts the event to its
 * concrete type and calls the user's handler; touch listeners leave it empty. The casts are
 * unchecked and rely on the dispatcher picking listeners by the ID given to init.
 */
#include "engine/events/EventListener.h"

#include "engine/events/EventAcceleration.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace engine {

bool EventListener::init(Type type, const ListenerID& listenerID,
                         const std::function<void(Event*)>& callback) {
    m_type = type;
    m_listenerID = listenerID;
    m_onEvent = callback;
    return true;
}

// Registration, node, priority and pause are not copied, so the clone of a registered listener
// starts unregistered and can be added by itself.
void EventListener::copySettingsFrom(const EventListener& other) {
    m_enabled = other.m_enabled;
}

// A fixed priority needs no node: -2 with a null node listens, while 0 listens only with a node
// that is running. Detach clears m_registered, which silences both kinds.
bool EventListener::isListening() const {
    if (!m_registered || !m_enabled || m_paused) return false;
    return m_fixedPriority != 0 || (m_node && m_node->isRunning());
}

const EventListener::ListenerID EventListenerTouchOneByOne::LISTENER_ID = "__touch_one_by_one";

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createWithInit<EventListenerTouchOneByOne>();
}

bool EventListenerTouchOneByOne::init() {
    // Touches are delivered by the dispatcher through the four handlers, not m_onEvent.
    return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr);
}

// The began handler is the one that matters, because a listener without it is skipped and cannot
// claim a touch.
bool EventListenerTouchOneByOne::checkAvailable() const {
    return static_cast<bool>(onTouchBegan);
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    auto* copy = EventListenerTouchOneByOne::create();
    copy->copySettingsFrom(*this);
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->m_swallowTouches = m_swallowTouches;
    return copy;
}

const EventListener::ListenerID EventListenerKeyboard::LISTENER_ID = "__keyboard";

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createWithInit<EventListenerKeyboard>();
}

bool EventListenerKeyboard::init() {
    // The lambda captures this and reads the handlers at call time, so they may be assigned after
    // init.
    return EventListener::init(Type::KEYBOARD, LISTENER_ID, [this](Event* event) {
        auto* key = static_cast<EventKeyboard*>(event);
        // Copied so that a handler may replace itself.
        auto handler = key->isPressed() ? onKeyPressed : onKeyReleased;
        if (handler) handler(key->getKeyCode(), event);
    });
}

bool EventListenerKeyboard::checkAvailable() const {
    return onKeyPressed || onKeyReleased;
}

// Goes through create so that the copy's m_onEvent captures the copy; copying m_onEvent itself
// would keep calling this object's handlers.
EventListenerKeyboard* EventListenerKeyboard::clone() const {
    auto* copy = EventListenerKeyboard::create();
    copy->copySettingsFrom(*this);
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

const EventListener::ListenerID EventListenerAcceleration::LISTENER_ID = "__acceleration";

EventListenerAcceleration* EventListenerAcceleration::create(const Callback& callback) {
    return createWithInit<EventListenerAcceleration>(callback);
}

bool EventListenerAcceleration::init(const Callback& callback) {
    onAccelerationEvent = callback;
    return EventListener::init(Type::ACCELERATION, LISTENER_ID, [this](Event* event) {
        auto* accEvent = static_cast<EventAcceleration*>(event);
        // The handler gets a pointer to this copy, so changing the sample does not affect what
        // later listeners read from the event.
        Acceleration sample = accEvent->getAcceleration();
        auto handler = onAccelerationEvent;
        if (handler) handler(&sample, event);
    });
}

bool EventListenerAcceleration::checkAvailable() const {
    return static_cast<bool>(onAccelerationEvent);
}

EventListenerAcceleration* EventListenerAcceleration::clone() const {
    auto* copy = EventListenerAcceleration::create(onAccelerationEvent);
    copy->copySettingsFrom(*this);
    return copy;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const Callback& callback) {
    return createWithInit<EventListenerCustom>(eventName, callback);
}

bool EventListenerCustom::init(const std::string& eventName, const Callback& callback) {
    m_callback = callback;
    // The event name serves as the listener ID, which is how the dispatcher matches the listener
    // to an EventCustom.
    return EventListener::init(Type::CUSTOM, eventName, [this](Event* event) {
        auto handler = m_callback;
        if (handler) handler(static_cast<EventCustom*>(event));
    });
}

bool EventListenerCustom::checkAvailable() const {
    return static_cast<bool>(m_callback);
}

EventListenerCustom* EventListenerCustom::clone() const {
    // The listener ID is passed as the event name, so the clone answers to the same event.
    auto* copy = EventListenerCustom::create(getListenerID(), m_callback);
    copy->copySettingsFrom(*this);
    return copy;
}

}  // namespace engine
