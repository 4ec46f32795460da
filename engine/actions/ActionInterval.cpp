#include "engine/actions/ActionInterval.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Accumulated frame times differ from the duration by rounding; a step this close to the end
// completes the action instead of leaving a sliver for the next frame.
constexpr double kEndTolerance = 1e-4;
}  // namespace

bool ActionInterval::initWithDuration(float seconds) {
    if (!(seconds >= 0.f)) {
        log("action duration %f is invalid; using 0", static_cast<double>(seconds));
        seconds = 0.f;
    }
    m_duration = seconds;
    m_elapsed = 0.0;
    m_done = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
    m_done = false;
}

void ActionInterval::step(float dt) {
    if (m_done) return;
    // A repeating parent may hand over a slightly negative remainder from the previous round;
    // it is kept so that rounds do not drift, but progress never goes below 0.
    m_elapsed += dt;
    float t = 1.f;
    if (m_duration > 0.f && m_elapsed + kEndTolerance < m_duration) {
        t = static_cast<float>(std::max(0.0, m_elapsed) / m_duration);
    } else {
        m_done = true;
    }
    // Marked done first: the update may hand the action to a composite that checks it.
    update(t);
}

DelayTime* DelayTime::create(float seconds) {
    return createWithInit<DelayTime>(seconds);
}

void DelayTime::update(float) {}

DelayTime* DelayTime::clone() const {
    return DelayTime::create(m_duration);
}

DelayTime* DelayTime::reverse() const {
    return DelayTime::create(m_duration);
}

}  // namespace engine
