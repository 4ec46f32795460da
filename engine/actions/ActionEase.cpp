/*
 * Bends the progress of a wrapped interval action without changing its length. The base class
 * starts and stops the inner action along with itself, and its update sends progress through the
 * subclass's ease before passing it on. Clones wrap a clone of the inner action. A reverse wraps
 * the reversed inner action in the counterpart curve and is null when the inner action has no
 * reverse.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Keeps the sign so that progress below 0 (from an outer overshooting ease) stays defined.
float signedPow(float t, float e) {
    // std::pow of a negative base with a fractional exponent is NaN, so the power is taken of the
    // positive value: -0.1 with exponent 2 gives -0.01.
    return t < 0.f ? -std::pow(-t, e) : std::pow(t, e);
}

// Four parabolas joined end to end: the first rises to 1, the others dip to 0.75, 0.9375 and
// 0.984375 and come back to 1. At t 0.5 the second applies: t becomes about -0.045 and the result
// is 0.765625.
float bounceOut(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

bool ActionEase::init(ActionInterval* action) {
    if (!action) {
        log("easing of a null action");
        return false;
    }
    m_inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // Holds the inner action for the length of its own update.
    RefPtr<ActionInterval> inner = m_inner;
    // The ends stay exact whatever the curve's rounding.
    inner->update(t == 1.f ? 1.f : (t == 0.f ? 0.f : ease(t)));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createWithInit<EaseIn>(action, rate);
}
bool EaseIn::init(ActionInterval* action, float rate) {
    // A rate of zero or less falls back to 1, which leaves progress unchanged.
    m_rate = rate > 0.f ? rate : 1.f;
    return ActionEase::init(action);
}
// Slow start for rates above 1: rate 2 turns 0.5 into 0.25.
float EaseIn::ease(float t) const {
    return signedPow(t, m_rate);
}
EaseIn* EaseIn::clone() const {
    return EaseIn::create(m_inner->clone(), m_rate);
}
ActionEase* EaseIn::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseOut::create(r, m_rate) : nullptr;
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createWithInit<EaseOut>(action, rate);
}
bool EaseOut::init(ActionInterval* action, float rate) {
    // The rate must stay above 0 because ease divides by it.
    m_rate = rate > 0.f ? rate : 1.f;
    return ActionEase::init(action);
}
// Fast start for rates above 1: rate 2 turns 0.25 into 0.5.
float EaseOut::ease(float t) const {
    return signedPow(t, 1.f / m_rate);
}
EaseOut* EaseOut::clone() const {
    return EaseOut::create(m_inner->clone(), m_rate);
}
ActionEase* EaseOut::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseIn::create(r, m_rate) : nullptr;
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return createWithInit<EaseSineIn>(action);
}
float EaseSineIn::ease(float t) const {
    return 1.f - std::cos(t * kPi / 2.f);
}
EaseSineIn* EaseSineIn::clone() const {
    return EaseSineIn::create(m_inner->clone());
}
// The sine-out curve is this one mirrored in time and value, so the reverse retraces the same
// motion backwards.
ActionEase* EaseSineIn::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseSineOut::create(r) : nullptr;
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return createWithInit<EaseSineOut>(action);
}
float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi / 2.f);
}
EaseSineOut* EaseSineOut::clone() const {
    return EaseSineOut::create(m_inner->clone());
}
ActionEase* EaseSineOut::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseSineIn::create(r) : nullptr;
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return createWithInit<EaseSineInOut>(action);
}
float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(kPi * t) - 1.f);
}
EaseSineInOut* EaseSineInOut::clone() const {
    return EaseSineInOut::create(m_inner->clone());
}
// The symmetry makes this curve its own counterpart.
EaseSineInOut* EaseSineInOut::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseSineInOut::create(r) : nullptr;
}

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    return createWithInit<EaseBounceIn>(action);
}
// The bounce-out curve mirrored in time and value, so the small bounces come first: 0.5 gives 1 -
// 0.765625 = 0.234375.
float EaseBounceIn::ease(float t) const {
    return 1.f - bounceOut(1.f - t);
}
EaseBounceIn* EaseBounceIn::clone() const {
    return EaseBounceIn::create(m_inner->clone());
}
ActionEase* EaseBounceIn::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseBounceOut::create(r) : nullptr;
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return createWithInit<EaseBounceOut>(action);
}
float EaseBounceOut::ease(float t) const {
    return bounceOut(t);
}
EaseBounceOut* EaseBounceOut::clone() const {
    return EaseBounceOut::create(m_inner->clone());
}
ActionEase* EaseBounceOut::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseBounceIn::create(r) : nullptr;
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    return createWithInit<EaseBackInOut>(action);
}
// Two cubic halves that meet at 0.5, with s setting how far they overshoot. At t 0.25 the result
// is about -0.1 and at 0.75 about 1.1, so the inner action must accept progress outside 0 to 1.
float EaseBackInOut::ease(float t) const {
    const float s = 1.70158f * 1.525f;
    t *= 2.f;
    if (t < 1.f) return 0.5f * (t * t * ((s + 1.f) * t - s));
    t -= 2.f;
    return 0.5f * (t * t * ((s + 1.f) * t + s) + 2.f);
}
EaseBackInOut* EaseBackInOut::clone() const {
    return EaseBackInOut::create(m_inner->clone());
}
EaseBackInOut* EaseBackInOut::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseBackInOut::create(r) : nullptr;
}

}  // namespace engine
