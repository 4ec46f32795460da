/*
 * Fades opacity and tints colour by blending from a start value to a fixed end value. The start
 * value is read from the target when the action starts, so one action can be run again from
 * whatever state the node is in. Each update then computes the blend from those two ends alone,
 * without accumulating rounding errors.
 */
#include "engine/actions/ActionColor.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Clamps before the cast because eased progress may leave 0 to 1: from 200 to 250 at t 1.2 gives
// 260, stored as 255.
std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
    if (t == 1.f) return to;
    float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<std::uint8_t>(std::lround(std::min(255.f, std::max(0.f, v))));
}
}  // namespace

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return createWithInit<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity) {
    m_to = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target ? target->getOpacity() : 255;
}

void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(lerpByte(m_from, m_to, t));
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(m_duration, m_to);
}
ActionInterval* FadeTo::reverse() const {
    log("FadeTo has no reverse");
    return nullptr;
}

FadeIn* FadeIn::create(float duration) {
    return createWithInit<FadeIn>(duration);
}
// Overridden so that the copy is again a FadeIn; a plain FadeTo copy would have no reverse.
FadeIn* FadeIn::clone() const {
    return FadeIn::create(m_duration);
}
// The reverse ends at 0, not at the opacity this fade happened to start from.
ActionInterval* FadeIn::reverse() const {
    return FadeOut::create(m_duration);
}

FadeOut* FadeOut::create(float duration) {
    return createWithInit<FadeOut>(duration);
}
FadeOut* FadeOut::clone() const {
    return FadeOut::create(m_duration);
}
ActionInterval* FadeOut::reverse() const {
    return FadeIn::create(m_duration);
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createWithInit<TintTo>(duration, color);
}
TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return createWithInit<TintTo>(duration, Color3B(red, green, blue));
}

bool TintTo::init(float duration, const Color3B& color) {
    m_to = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target ? target->getColor() : Color3B::WHITE;
}

void TintTo::update(float t) {
    if (m_target) {
        m_target->setColor(Color3B(lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t),
                                   lerpByte(m_from.b, m_to.b, t)));
    }
}

TintTo* TintTo::clone() const {
    return TintTo::create(m_duration, m_to);
}
TintTo* TintTo::reverse() const {
    log("TintTo has no reverse");
    return nullptr;
}

}  // namespace engine
