#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/render/AnimationFrame.h"

namespace engine {

class SpriteFrame;

// A frame animation: frames shown in turn, each for its delay units times the delay per unit
// (seconds), the whole played `loops` times. The Animate action plays it on a sprite.
class Animation : public Ref {
public:
    static Animation* create();
    // Each frame one unit long. Null frames are skipped (logged).
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit = 0.f,
                                             unsigned int loops = 1);
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0.f,
                                             unsigned int loops = 1);
    static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops = 1);

    Animation() = default;
    bool init() { return true; }
    bool initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops);
    bool initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops);

    // One unit long; null is ignored (logged).
    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture as a frame; a missing file logs and adds nothing.
    void addSpriteFrameWithFile(const std::string& filename);

    const Vector<AnimationFrame*>& getFrames() const { return m_frames; }
    void setFrames(const Vector<AnimationFrame*>& frames);
    float getTotalDelayUnits() const;
    // Seconds per delay unit; negative values count as 0.
    void setDelayPerUnit(float seconds) { m_delayPerUnit = seconds > 0.f ? seconds : 0.f; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    // Seconds for one loop.
    float getDuration() const { return getTotalDelayUnits() * m_delayPerUnit; }
    // 0 counts as 1.
    void setLoops(unsigned int loops) { m_loops = loops == 0 ? 1 : loops; }
    unsigned int getLoops() const { return m_loops; }
    // When true, the sprite shows its original frame again once the animation ends.
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }

    Animation* clone() const;

private:
    Vector<AnimationFrame*> m_frames;
    float m_delayPerUnit = 0.f;
    unsigned int m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

}  // namespace engine
