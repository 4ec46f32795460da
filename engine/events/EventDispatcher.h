#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListener.h"

namespace engine {

class Event;
class EventCustom;
class EventListenerCustom;
class Node;

// What the host reports for a finger.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Dispatches touch, keyboard, acceleration and custom events to listeners (see the listener
// headers beside this file). Scene-graph-priority listeners are bound to a node: they are asked
// in reverse draw order over the running scene, do not fire while their node is off stage or
// paused, and are removed when the node is destroyed. Hidden nodes' listeners are still asked.
//
// Order of a dispatch: fixed priorities below 0 (lowest first), then scene-graph priority, then
// fixed priorities above 0 (lowest first); ties in registration order.
// Every dispatch works on a retained snapshot: a listener added during a dispatch first hears
// the next event, and a listener removed during a dispatch hears nothing more. A listener's node
// is retained while its handler runs, so a handler may remove or destroy its own node.
// Touch: one finger at a time; while a touch is down other fingers are ignored until it ends.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Asked when it is the listener's turn in the node's draw order. The node is borrowed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // fixedPriority must not be 0 (0 means scene-graph priority); it is logged and taken as 1.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A fixed-priority (1) listener for custom events of that name.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    bool hasEventListener(const EventListener::ListenerID& listenerID) const;

    // Not recursive unless asked: a node's own listeners only. A paused node's listeners stay
    // paused, also ones added later, until it is resumed.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);

    // Off while the director runs a fade: nothing is dispatched, and the listeners holding the
    // current touch hear it cancelled.
    void setEnabled(bool enabled);
    bool isEnabled() const;

    // Synchronous. Touch events go through the one-finger rules of dispatchTouch.
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Entry points of the host and the test fixture. Locations are world (design) points.
    void dispatchTouch(TouchPhase phase, int id, const Vec2& worldPoint);
    void dispatchKey(EventKeyboard::KeyCode code, bool pressed);
    void dispatchAcceleration(double x, double y, double z);

    // True while a finger is down (its later fingers are being ignored).
    bool isTouchActive() const;
    // Whether the target's own listeners are paused.
    bool isTargetPaused(const Node* target) const;

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace engine
