/*
 * Gives a node window-sized defaults and an optional accelerometer listener, whose pointer doubles
 * as the enabled flag.
 */
#include "engine/scene/Layer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() { return createWithInit<Layer>(); }

Layer::Layer() = default;

Layer::~Layer() { safeRelease(m_accelerationListener); }

bool Layer::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Position now means the lower-left corner, while scaling and rotation still turn about the
    // centre.
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (enabled == isAccelerometerEnabled()) return;
    if (!enabled) {
        // The dispatcher lets go before the layer drops its own reference, so the pointer is still
        // valid for this call.
        getEventDispatcher()->removeEventListener(m_accelerationListener);
        safeRelease(m_accelerationListener);
        m_accelerationListener = nullptr;
        return;
    }
    auto* listener =
        EventListenerAcceleration::create([this](Acceleration* a, Event* e) { onAcceleration(a, e); });
    if (!listener) return;
    // This reference belongs to the layer; disabling or the destructor gives it back.
    listener->retain();
    m_accelerationListener = listener;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void Layer::onAcceleration(Acceleration*, Event*) {}

}  // namespace engine
