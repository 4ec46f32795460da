/*
 * Builds and copies animation steps, each of which holds its own reference to a sprite frame until
 * it is replaced or the step is destroyed.
 */
#include "engine/render/AnimationFrame.h"

#include "engine/render/SpriteFrame.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits) {
    return createWithInit<AnimationFrame>(spriteFrame, delayUnits);
}

AnimationFrame::~AnimationFrame() { safeRelease(m_spriteFrame); }

bool AnimationFrame::init(SpriteFrame* spriteFrame, float delayUnits) {
    if (!spriteFrame) return false;
    setSpriteFrame(spriteFrame);
    setDelayUnits(delayUnits);
    return true;
}

void AnimationFrame::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Retained before the old one is released, so setting the same frame again cannot destroy it.
    frame->retain();
    safeRelease(m_spriteFrame);
    m_spriteFrame = frame;
}

void AnimationFrame::setDelayUnits(float units) { m_delayUnits = units > 0.f ? units : 0.f; }

AnimationFrame* AnimationFrame::clone() const { return create(m_spriteFrame, m_delayUnits); }

}  // namespace engine
