#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Event;
class Node;

// Base of the listeners. A listener is registered with the event dispatcher either at
// scene-graph priority (bound to a node, borrowed: the node removes its listeners when it is
// destroyed) or at a fixed priority. The dispatcher retains registered listeners.
class EventListener : public Ref {
public:
    enum class Type { UNKNOWN, TOUCH_ONE_BY_ONE, KEYBOARD, ACCELERATION, CUSTOM };
    // Events go to the listeners with the event's id: one per kind, the name for custom events.
    using ListenerID = std::string;

    // True when the listener has the handlers it needs (a touch listener needs onTouchBegan).
    virtual bool checkAvailable() const = 0;
    // An unregistered copy with the same handlers and settings.
    virtual EventListener* clone() const = 0;

    // A disabled listener stays registered but hears nothing.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    bool isRegistered() const { return m_registered; }
    // Paused with its node (EventDispatcher::pauseEventListenersForTarget).
    bool isPaused() const { return m_paused; }
    Type getType() const { return m_type; }
    const ListenerID& getListenerID() const { return m_listenerID; }
    // The node of a scene-graph-priority listener, else null.
    Node* getAssociatedNode() const { return m_node; }
    // 0 for scene-graph priority.
    int getFixedPriority() const { return m_fixedPriority; }
    // Whether an event sent now would reach it: registered, enabled, not paused, and its node
    // (if any) on stage.
    bool isListening() const;

protected:
    EventListener() = default;
    bool init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback);
    void copySettingsFrom(const EventListener& other);

    // Called for every event of the listener's id, except touches (see the touch listener).
    std::function<void(Event*)> m_onEvent;

private:
    friend class EventDispatcher;

    Type m_type = Type::UNKNOWN;
    ListenerID m_listenerID;
    bool m_enabled = true;
    bool m_registered = false;
    bool m_paused = false;
    Node* m_node = nullptr;  // borrowed
    int m_fixedPriority = 0;
    unsigned long m_order = 0;  // registration order, for ties
};

}  // namespace engine
