#pragma once

#include "engine/base/Ref.h"

namespace engine {

class SpriteFrame;

// One step of a frame animation: the sprite frame shown and how long, in delay units (the
// animation's delay per unit gives seconds).
class AnimationFrame : public Ref {
public:
    // Null when the frame is null.
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits = 1.f);

    AnimationFrame() = default;
    ~AnimationFrame() override;
    bool init(SpriteFrame* spriteFrame, float delayUnits);

    SpriteFrame* getSpriteFrame() const { return m_spriteFrame; }
    // Retained; null is ignored.
    void setSpriteFrame(SpriteFrame* frame);
    float getDelayUnits() const { return m_delayUnits; }
    // Negative values count as 0.
    void setDelayUnits(float units);

    AnimationFrame* clone() const;

private:
    SpriteFrame* m_spriteFrame = nullptr;  // retained
    float m_delayUnits = 1.f;
};

}  // namespace engine
