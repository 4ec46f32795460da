#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Dispatches touch, keyboard, acceleration and custom events to listeners (see the listener
// headers beside this file). Scene-graph-priority listeners are bound to a node: they are asked
// in reverse draw order, do not fire while their node is off stage or paused, and are removed
// when the node is destroyed.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Not recursive unless asked: a node's own listeners only.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace engine
