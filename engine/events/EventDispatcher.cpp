/*
 * Keeps one list of listeners in registration order and turns each reported input into calls on
 * them. Keyboard, acceleration and custom events share one path: a retained snapshot is built for
 * the listener ID and walked until the event is stopped. Touches take another: the began phase
 * walks the snapshot to collect claimers, and later phases go to those claimers alone. Handlers
 * may call back into the dispatcher, so shared state is settled before they run and a listener is
 * rechecked just before its call. The removal methods all end in one detach routine.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/events/EventAcceleration.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

using ListenerList = std::vector<RefPtr<EventListener>>;

// The lists own references to their listeners, while nodes are borrowed pointers. A node therefore
// has to leave both the listeners and pausedTargets before its address becomes invalid.
struct EventDispatcher::Impl {
    ListenerList listeners;  // every registered listener, in registration order
    // Breaks ties between equal priorities. It only grows, so a listener that is removed and added
    // again goes behind its equals.
    unsigned long nextOrder = 1;
    // Nodes whose own listeners are paused (also listeners added later). Borrowed keys.
    std::unordered_set<const Node*> pausedTargets;
    bool enabled = true;

    // The finger that is down (null when none), and the listeners that claimed it, in order.
    RefPtr<Touch> touch;
    // A claimer that is detached leaves this list too, so it hears no further phase of the touch.
    ListenerList claimers;

    void attach(EventListener* listener, Node* node, int fixedPriority) {
        listener->m_node = node;
        listener->m_fixedPriority = fixedPriority;
        listener->m_order = nextOrder++;
        listener->m_registered = true;
        // A node paused earlier passes its pause on to the new listener. Fixed-priority listeners
        // have no node and start unpaused.
        listener->m_paused = node && pausedTargets.count(node) != 0;
        listeners.emplace_back(listener);
    }

    // Drops the given listeners. The references are released last, once the lists are
    // consistent, since releasing may destroy a listener and whatever its handlers hold.
    void detach(const std::vector<EventListener*>& gone) {
        if (gone.empty()) return;
        // Holds a second reference to each dropped listener, so the erases below cannot destroy
        // one while the lists are half edited.
        ListenerList keep;
        // Clearing the flag does two jobs: it marks what isGone matches, and it makes isListening
        // false for snapshots that a running dispatch is still walking.
        for (EventListener* l : gone) {
            l->m_registered = false;
            l->m_node = nullptr;
            l->m_paused = false;
        }
        auto isGone = [](const RefPtr<EventListener>& l) { return !l->m_registered; };
        for (auto& l : listeners) {
            if (isGone(l)) keep.push_back(l);
        }
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(), isGone), listeners.end());
        claimers.erase(std::remove_if(claimers.begin(), claimers.end(), isGone), claimers.end());
    }

    template <typename Pred>
    void detachIf(Pred pred) {
        std::vector<EventListener*> gone;
        // Collects first and detaches afterwards, because detach erases from the vector walked
        // here.
        for (auto& l : listeners) {
            if (pred(l.get())) gone.push_back(l.get());
        }
        detach(gone);
    }

    static void collectTargets(Node* node, bool recursive, std::unordered_set<const Node*>& out) {
        out.insert(node);
        if (!recursive) return;
        for (Node* child : node->getChildren()) collectTargets(child, true, out);
    }

    void setPaused(Node* target, bool recursive, bool paused) {
        if (!target) return;
        std::unordered_set<const Node*> targets;
        collectTargets(target, recursive, targets);
        // Nodes are recorded even when they have no listener yet, which lets attach pause one that
        // is added later.
        for (const Node* n : targets) {
            if (paused)
                pausedTargets.insert(n);
            else
                pausedTargets.erase(n);
        }
        for (auto& l : listeners) {
            if (l->m_node && targets.count(l->m_node)) l->m_paused = paused;
        }
    }

    // Scene-graph listeners in reverse draw order: the node's z >= 0 children (last first),
    // then its own listeners, then its z < 0 children (last first).
    static void visitReverse(Node* node,
                             const std::unordered_map<const Node*, std::vector<EventListener*>>& byNode,
                             std::vector<EventListener*>& out) {
        // The two loops share i and rely on the children being sorted by local z. With z values
        // -1, 0, 2 the first loop visits 2 and 0 and stops at i = 1, then the node's own listeners
        // are added, and the second loop visits -1. No handler runs during the walk, so the child
        // list does not change under it.
        const std::vector<Node*>& children = node->getChildren();
        std::size_t i = children.size();
        while (i > 0 && children[i - 1]->getLocalZOrder() >= 0) visitReverse(children[--i], byNode, out);
        auto own = byNode.find(node);
        if (own != byNode.end()) out.insert(out.end(), own->second.begin(), own->second.end());
        while (i > 0) visitReverse(children[--i], byNode, out);
    }

    // The listeners of an id in dispatch order, retained.
    ListenerList ordered(const EventListener::ListenerID& id) const {
        std::vector<EventListener*> below, above;
        std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
        // Walking in registration order leaves each node's vector in that order without a sort.
        for (const auto& l : listeners) {
            if (l->m_listenerID != id) continue;
            if (l->m_fixedPriority < 0)
                below.push_back(l.get());
            else if (l->m_fixedPriority > 0)
                above.push_back(l.get());
            else
                byNode[l->m_node].push_back(l.get());
        }
        // std::sort is not stable, so equal priorities need the order number. Listeners with
        // priorities 2, 1, 1 and orders 1, 2, 3 come out as orders 2, 3, 1.
        auto byPriority = [](const EventListener* a, const EventListener* b) {
            if (a->m_fixedPriority != b->m_fixedPriority) return a->m_fixedPriority < b->m_fixedPriority;
            return a->m_order < b->m_order;
        };
        std::sort(below.begin(), below.end(), byPriority);
        std::sort(above.begin(), above.end(), byPriority);
        std::vector<EventListener*> sceneGraph;
        // The tree walk is skipped when no scene-graph listener has this ID. A listener whose node
        // is outside the running scene's tree is not reached by the walk and so is left out, as
        // are all scene-graph listeners when no scene runs.
        if (!byNode.empty()) {
            if (Scene* scene = Director::getInstance()->getRunningScene())
                visitReverse(scene, byNode, sceneGraph);
        }
        // The raw pointers become references here, before a handler can run and detach one of the
        // listeners.
        ListenerList out;
        out.reserve(below.size() + sceneGraph.size() + above.size());
        for (EventListener* l : below) out.emplace_back(l);
        for (EventListener* l : sceneGraph) out.emplace_back(l);
        for (EventListener* l : above) out.emplace_back(l);
        return out;
    }

    static void dispatchToListeners(const ListenerList& list, Event& event) {
        for (const auto& l : list) {
            // The snapshot may be out of date by now: an earlier handler may have removed,
            // disabled or paused this listener.
            if (!l->isListening()) continue;
            // The node stays alive until its handler returns, even if the handler removes it.
            RefPtr<Node> node(l->m_node);
            event.setCurrentTarget(node.get());
            // Copied: a handler may replace or drop itself.
            auto handler = l->m_onEvent;
            if (handler) handler(&event);
            if (event.isStopped()) break;
        }
        // The last node reference is gone by now, so the event must not keep pointing at that
        // node.
        event.setCurrentTarget(nullptr);
    }

    // Moved, ended or cancelled, to the claimers that still listen.
    static void deliverToClaimers(const ListenerList& claimers, Touch* touch, EventTouch::EventCode code) {
        // One event serves all the claimers, so a stop by one of them keeps the later ones from
        // hearing this phase.
        EventTouch event;
        event.setEventCode(code);
        event.setTouches({touch});
        for (const auto& l : claimers) {
            if (!l->isListening()) continue;
            auto* tl = static_cast<EventListenerTouchOneByOne*>(l.get());
            std::function<void(Touch*, Event*)> handler;
            switch (code) {
                case EventTouch::EventCode::MOVED:
                    handler = tl->onTouchMoved;
                    break;
                case EventTouch::EventCode::ENDED:
                    handler = tl->onTouchEnded;
                    break;
                case EventTouch::EventCode::CANCELLED:
                    handler = tl->onTouchCancelled;
                    break;
                // The began phase is delivered by touchBegan; here it would leave the handler
                // empty and call nothing.
                case EventTouch::EventCode::BEGAN:
                    break;
            }
            RefPtr<Node> node(l->m_node);
            event.setCurrentTarget(node.get());
            if (handler) handler(touch, &event);
            if (event.isStopped()) break;
        }
    }

    void touchBegan(int id, const Vec2& point) {
        RefPtr<Touch> t(new Touch);
        // RefPtr took a reference of its own, so the one that came with new is given back and the
        // touch dies with its last RefPtr.
        t->release();
        t->setTouchInfo(id, point);
        // Set before the first handler runs, so a began dispatched from inside a handler finds a
        // finger down and is ignored.
        touch = t;
        claimers.clear();
        EventTouch event;
        event.setEventCode(EventTouch::EventCode::BEGAN);
        event.setTouches({t.get()});
        for (const auto& l : ordered(EventListenerTouchOneByOne::LISTENER_ID)) {
            if (!l->isListening()) continue;
            auto* tl = static_cast<EventListenerTouchOneByOne*>(l.get());
            auto began = tl->onTouchBegan;
            // Without a began handler a listener cannot claim the touch, so it does not hear the
            // later phases either.
            if (!began) continue;
            RefPtr<Node> node(l->m_node);
            event.setCurrentTarget(node.get());
            // The local t keeps this Touch alive, so its address cannot be reused and the pointer
            // comparison below reliably tells whether the touch is still the current one.
            const bool claimed = began(t.get(), &event);
            // Dispatch may have been turned off, or the touch ended, meanwhile.
            if (!enabled || touch.get() != t.get()) return;
            if (claimed) {
                // A handler may remove its own listener and still return true. Detach has already
                // run by then, so adding it here would bring back a removed listener.
                if (l->m_registered) claimers.push_back(l);
                // Swallowing counts only together with a claim. Otherwise the touch goes on down
                // the list, and several listeners may claim it.
                if (tl->isSwallowTouches()) break;
            }
            if (event.isStopped()) break;
        }
    }

    // The claimers hear the cancel; the finger stays down (other fingers stay ignored).
    void cancelClaimers() {
        if (!touch || claimers.empty()) return;
        ListenerList hearers;
        // Emptied before the calls, so a handler that calls back in finds no claimers and the
        // cancel goes out once. The touch member stays set, so the finger's later end still
        // matches its id and clears it.
        hearers.swap(claimers);
        RefPtr<Touch> t = touch;
        deliverToClaimers(hearers, t.get(), EventTouch::EventCode::CANCELLED);
    }
};

EventDispatcher::EventDispatcher() : m_impl(new Impl) {}

// Listeners are detached while m_impl still exists, because the removal works through it and
// releasing a listener may destroy whatever its handlers hold.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    delete m_impl;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: a scene-graph listener needs a listener and a node");
        return;
    }
    // A listener stores a single node, priority and order, so it can hold only one registration at
    // a time.
    if (listener->isRegistered()) {
        log("EventDispatcher: the listener is already registered");
        return;
    }
    m_impl->attach(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) {
        log("EventDispatcher: cannot add a null listener");
        return;
    }
    if (listener->isRegistered()) {
        log("EventDispatcher: the listener is already registered");
        return;
    }
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; using 1");
        fixedPriority = 1;
    }
    m_impl->attach(listener, nullptr, fixedPriority);
}

// The dispatcher's list keeps a reference to the new listener; the returned pointer can be passed
// to removeEventListener later.
EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    if (listener) addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Removing a listener twice does nothing the second time, but the pointer must still be valid,
// since isRegistered reads through it.
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered()) return;
    m_impl->detach({listener});
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    m_impl->detachIf([type](const EventListener* l) { return l->getType() == type; });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    m_impl->detachIf([&eventName](const EventListener* l) { return l->getListenerID() == eventName; });
}

void EventDispatcher::removeAllEventListeners() {
    m_impl->detachIf([](const EventListener*) { return true; });
}

// Looks at registration only: paused, disabled and off-stage listeners count as well.
bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerID) const {
    for (const auto& l : m_impl->listeners) {
        if (l->getListenerID() == listenerID) return true;
    }
    return false;
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    m_impl->setPaused(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    m_impl->setPaused(target, recursive, false);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    std::unordered_set<const Node*> targets;
    Impl::collectTargets(target, recursive, targets);
    // An off-stage node is resumed when it enters, so its pause need not be remembered; this
    // also forgets a node that is being destroyed.
    for (const Node* n : targets) {
        // A running node keeps its pause through the removal, so listeners added to it afterwards
        // start paused.
        if (!n->isRunning()) m_impl->pausedTargets.erase(n);
    }
    m_impl->detachIf([&targets](const EventListener* l) {
        return l->getAssociatedNode() && targets.count(l->getAssociatedNode()) != 0;
    });
}

void EventDispatcher::setEnabled(bool enabled) {
    if (m_impl->enabled == enabled) return;
    // The flag changes before the cancel goes out, so events dispatched by the cancel handlers are
    // dropped. Turning dispatch on again does not bring the claimers back; the finger has to lift
    // and go down anew.
    m_impl->enabled = enabled;
    if (!enabled) m_impl->cancelClaimers();
}

bool EventDispatcher::isEnabled() const {
    return m_impl->enabled;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !m_impl->enabled) return;
    // A handler may release the last outside reference to the dispatcher; this one keeps it alive
    // until the method returns.
    RefPtr<EventDispatcher> self(this);
    switch (event->getType()) {
        case Event::Type::TOUCH: {
            // Only the first touch is used, reduced to phase, id and location. Listeners get a new
            // EventTouch built from these, so a stop is recorded on that one and not on the event
            // passed in.
            auto* te = static_cast<EventTouch*>(event);
            if (te->getTouches().empty() || !te->getTouches().front()) return;
            const Touch* t = te->getTouches().front();
            TouchPhase phase = TouchPhase::Began;
            switch (te->getEventCode()) {
                case EventTouch::EventCode::BEGAN:
                    phase = TouchPhase::Began;
                    break;
                case EventTouch::EventCode::MOVED:
                    phase = TouchPhase::Moved;
                    break;
                case EventTouch::EventCode::ENDED:
                    phase = TouchPhase::Ended;
                    break;
                case EventTouch::EventCode::CANCELLED:
                    phase = TouchPhase::Cancelled;
                    break;
            }
            dispatchTouch(phase, t->getId(), t->getLocation());
            return;
        }
        case Event::Type::KEYBOARD:
            Impl::dispatchToListeners(m_impl->ordered(EventListenerKeyboard::LISTENER_ID), *event);
            return;
        case Event::Type::ACCELERATION:
            Impl::dispatchToListeners(m_impl->ordered(EventListenerAcceleration::LISTENER_ID), *event);
            return;
        case Event::Type::CUSTOM:
            Impl::dispatchToListeners(m_impl->ordered(static_cast<EventCustom*>(event)->getEventName()),
                                      *event);
            return;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives in this stack frame, so a handler must not keep the pointer after it
    // returns.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

// Takes the single touch from idle to down and back to idle. With finger 1 down, a began, move or
// end of finger 2 changes nothing. The end of finger 1 frees the slot, but finger 2 is heard only
// after a new began of its own.
void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& worldPoint) {
    RefPtr<EventDispatcher> self(this);
    Impl& d = *m_impl;
    const bool isCurrent = d.touch && d.touch->getId() == id;
    const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    // A finger that goes down while dispatch is off is not recorded, so its moves and its end stay
    // ignored even if dispatch is turned on before it lifts.
    if (!d.enabled) {
        // Nobody hears it, but the one-finger state follows the hardware.
        if (isCurrent && ends) {
            d.touch.reset();
            d.claimers.clear();
        }
        return;
    }
    if (phase == TouchPhase::Began) {
        // One finger at a time: another finger (or a repeated began) is ignored.
        if (!d.touch) d.touchBegan(id, worldPoint);
        return;
    }
    if (!isCurrent) return;
    // Held locally because the reset below drops the member's reference while the handlers still
    // need the touch.
    RefPtr<Touch> t = d.touch;
    t->moveTo(worldPoint);
    if (phase == TouchPhase::Moved) {
        // Walks a copy, because a handler that removes a listener makes detach erase from
        // d.claimers.
        const ListenerList claimers = d.claimers;
        Impl::deliverToClaimers(claimers, t.get(), EventTouch::EventCode::MOVED);
        return;
    }
    // The touch is over before its claimers hear it: they may start the next one.
    ListenerList claimers;
    claimers.swap(d.claimers);
    d.touch.reset();
    Impl::deliverToClaimers(
        claimers, t.get(),
        phase == TouchPhase::Ended ? EventTouch::EventCode::ENDED : EventTouch::EventCode::CANCELLED);
}

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode code, bool pressed) {
    EventKeyboard event(code, pressed);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchAcceleration(double x, double y, double z) {
    Acceleration sample;
    sample.x = x;
    sample.y = y;
    sample.z = z;
    // The time is the director's running total at dispatch, not one reported with the sample.
    sample.timestamp = Director::getInstance()->getTotalTime();
    EventAcceleration event(sample);
    dispatchEvent(&event);
}

bool EventDispatcher::isTouchActive() const {
    return static_cast<bool>(m_impl->touch);
}

// Tells whether a pause is recorded for this node itself; a paused parent does not count unless
// its pause was recursive.
bool EventDispatcher::isTargetPaused(const Node* target) const {
    return m_impl->pausedTargets.count(target) != 0;
}

}  // namespace engine
