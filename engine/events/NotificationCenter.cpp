/*
 * Keeps observers in the order they were added and calls the matching ones inside the post itself.
 * A target has at most one record per name, which adding and removing both rely on. A post walks a
 * snapshot of shared records, so handlers can add, remove or post again without disturbing the
 * loop that is calling them, and the removed flag tells that loop which records were dropped
 * meanwhile.
 */
#include "engine/events/NotificationCenter.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

struct NotificationCenter::Observer {
    Ref* target;  // borrowed
    std::string name;
    Handler handler;
    Ref* sender;  // borrowed; null for any sender
    bool removed = false;
};

namespace {
NotificationCenter* s_instance = nullptr;
}

NotificationCenter* NotificationCenter::getInstance() {
    if (!s_instance) s_instance = new NotificationCenter;
    return s_instance;
}

void NotificationCenter::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void NotificationCenter::addObserver(Ref* target, Handler handler, const std::string& name, Ref* sender) {
    for (auto& o : m_observers) {
        if (o->target == target && o->name == name) {
            // Updated in place, so the observer keeps its turn in the delivery order, and a
            // running post that has not reached it yet calls the new handler.
            o->handler = std::move(handler);
            o->sender = sender;
            return;
        }
    }
    auto o = std::make_shared<Observer>();
    o->target = target;
    o->name = name;
    o->handler = std::move(handler);
    o->sender = sender;
    m_observers.push_back(std::move(o));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (auto it = m_observers.begin(); it != m_observers.end(); ++it) {
        if ((*it)->target == target && (*it)->name == name) {
            (*it)->removed = true;
            m_observers.erase(it);
            return;
        }
    }
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int count = 0;
    for (auto& o : m_observers) {
        if (o->target == target) {
            // Marked before erasing because a running post may still hold this record in its
            // snapshot; the erase below also picks its victims by this flag.
            o->removed = true;
            ++count;
        }
    }
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [](const std::shared_ptr<Observer>& o) { return o->removed; }),
                      m_observers.end());
    return count;
}

void NotificationCenter::postNotification(const std::string& name) {
    postNotification(name, nullptr);
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& o : m_observers) {
        // An observer with a sender misses posts made without an object, since null never equals
        // its sender.
        if (o->name == name && (!o->sender || o->sender == object)) snapshot.push_back(o);
    }
    for (const auto& o : snapshot) {
        if (o->removed) continue;
        // Copied: the handler may remove or replace its own observer.
        Handler handler = o->handler;
        if (handler) handler(object);
    }
}

bool NotificationCenter::hasObserver(const Ref* target, const std::string& name) const {
    for (const auto& o : m_observers) {
        if (o->target == target && o->name == name) return true;
    }
    return false;
}

}  // namespace engine
