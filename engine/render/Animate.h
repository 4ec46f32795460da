#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

class Animation;
class SpriteFrame;

// Plays a frame animation on a sprite: each frame in turn for its share of the duration, every
// loop from the first frame, and the last frame stays shown at the end (unless the animation
// restores the original frame). The duration is the animation's duration times its loops.
// On a target that is not a sprite it does nothing (logged).
class Animate : public ActionInterval {
public:
    // Null for a null animation.
    static Animate* create(Animation* animation);

    Animate() = default;
    ~Animate() override;
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return m_animation; }
    // The index of the frame shown last, or -1 before the first.
    int getCurrentFrameIndex() const { return m_currentFrame; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    // The frames in the opposite order.
    Animate* reverse() const override;

private:
    void showFrame(std::size_t index);

    Animation* m_animation = nullptr;  // retained
    std::vector<float> m_splitTimes;   // start of each frame within one loop, 0..1
    std::size_t m_nextFrame = 0;
    unsigned int m_executedLoops = 0;
    int m_currentFrame = -1;
    SpriteFrame* m_originalFrame = nullptr;  // retained while running when it is to be restored
};

}  // namespace engine
