#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Base of the dispatched events. Events made by the dispatcher live on its stack for one dispatch.
class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION, CUSTOM };

    explicit Event(Type type) : m_type(type) {}

    Type getType() const { return m_type; }
    // Stops the dispatch: no later listener hears this event.
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* node) { m_currentTarget = node; }

private:
    Type m_type;
    bool m_stopped = false;
    Node* m_currentTarget = nullptr;  // borrowed, valid during the call only
};

}  // namespace engine
