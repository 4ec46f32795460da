/*
 * Wraps an interval action and passes its life cycle through, scaling the time of each step, so
 * the inner action's own clock decides when both are done.
 */
#include "engine/actions/Speed.h"

#include "engine/base/Log.h"

namespace engine {

Speed* Speed::create(ActionInterval* action, float speed) {
    return createWithInit<Speed>(action, speed);
}

bool Speed::init(ActionInterval* action, float speed) {
    if (!action) {
        log("Speed of a null action");
        return false;
    }
    m_inner = action;
    m_speed = speed;
    return true;
}

bool Speed::isDone() const {
    return m_inner->isDone();
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Speed::stop() {
    m_inner->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // This local reference keeps the inner action alive until its step returns.
    RefPtr<ActionInterval> inner = m_inner;
    inner->step(dt * (m_speed > 0.f ? m_speed : 0.f));
}

Speed* Speed::clone() const {
    return Speed::create(m_inner->clone(), m_speed);
}

Speed* Speed::reverse() const {
    // An inner action that gives no reverse makes this one give null too.
    ActionInterval* r = m_inner->reverse();
    return r ? Speed::create(r, m_speed) : nullptr;
}

}  // namespace engine
