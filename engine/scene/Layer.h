#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListenerAcceleration;
struct Acceleration;

// A full-window node that groups a screen's content. Same defaults as a scene: window-sized
// content, anchor (0.5, 0.5) ignored for position.
class Layer : public Node {
public:
    static Layer* create();
    Layer();
    ~Layer() override;
    bool init() override;

    // Registers (or removes) an accelerometer listener bound to this layer: samples reach
    // onAcceleration while the layer is on stage and not paused.
    void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return m_accelerationListener != nullptr; }
    virtual void onAcceleration(Acceleration* acceleration, Event* event);

private:
    EventListenerAcceleration* m_accelerationListener = nullptr;  // retained while enabled
};

}  // namespace engine
