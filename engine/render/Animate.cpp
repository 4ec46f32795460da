/*
 * Turns an action's progress from 0 to 1 into frames set on the target sprite. initWithAnimation
 * converts delay units into start times within one loop, startWithTarget rewinds the cursor,
 * update shows the latest frame due, and stop puts the original frame back when the animation asks
 * for it. The start times are taken once at init, while loops and frames are read from the
 * retained animation during playback.
 */
#include "engine/render/Animate.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    auto* a = new (std::nothrow) Animate();
    if (a && a->initWithAnimation(animation)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

Animate::~Animate() {
    safeRelease(m_animation);
    safeRelease(m_originalFrame);
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        log("Animate: no animation");
        return false;
    }
    float singleDuration = animation->getDuration();
    if (!initWithDuration(singleDuration * static_cast<float>(animation->getLoops()))) return false;
    // Retained before the old one is released, so initialising again with the same animation
    // cannot free it in between.
    animation->retain();
    safeRelease(m_animation);
    m_animation = animation;

    m_splitTimes.clear();
    float total = animation->getTotalDelayUnits();
    float accumulated = 0.f;
    // Delay units 1, 2, 1 give start times 0, 0.25 and 0.75.
    for (AnimationFrame* frame : animation->getFrames()) {
        // With no time at all every frame starts at 0, so the last one is what stays.
        m_splitTimes.push_back(total > 0.f ? accumulated / total : 0.f);
        accumulated += frame->getDelayUnits();
    }
    return true;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_nextFrame = 0;
    m_executedLoops = 0;
    m_currentFrame = -1;
    // Drops a frame still held from an earlier start that was not followed by stop.
    safeRelease(m_originalFrame);
    m_originalFrame = nullptr;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) {
        log("Animate: the target is not a sprite; nothing is shown");
        return;
    }
    if (m_animation->getRestoreOriginalFrame()) {
        m_originalFrame = sprite->getSpriteFrame();
        safeRetain(m_originalFrame);
    }
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    // The sprite gets the frame before this action lets go of its reference, which may be the last
    // one.
    if (sprite && m_animation->getRestoreOriginalFrame() && m_originalFrame) sprite->setSpriteFrame(m_originalFrame);
    safeRelease(m_originalFrame);
    m_originalFrame = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    // Progress of 1 skips the loop arithmetic: fmod would turn it into 0 and the last frames would
    // not come up.
    if (t < 1.f) {
        unsigned int loops = m_animation->getLoops();
        // With 3 loops, progress 0.5 becomes 1.5: loop 1, halfway through.
        t *= static_cast<float>(loops);
        unsigned int loopNumber = t > 0.f ? static_cast<unsigned int>(t) : 0u;
        // A new loop rewinds the cursor; the first frame starts at 0 and is therefore due at once.
        if (loopNumber > m_executedLoops) {
            m_nextFrame = 0;
            m_executedLoops = loopNumber;
        }
        t = std::fmod(t, 1.f);
    }
    std::size_t count = m_splitTimes.size();
    std::size_t show = count;  // none
    // After a long step only the latest due frame is shown: with starts 0, 0.25, 0.75 and t = 0.8,
    // frame 2 appears and the cursor moves to 3. When nothing new is due, the sprite is left
    // alone.
    for (std::size_t i = m_nextFrame; i < count && m_splitTimes[i] <= t; ++i) {
        show = i;
        m_nextFrame = i + 1;
    }
    if (show < count) showFrame(show);
}

void Animate::showFrame(std::size_t index) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (!sprite) return;
    AnimationFrame* frame = m_animation->getFrames().at(index);
    // An entry without a sprite frame keeps the previous picture but still becomes the current
    // index.
    if (frame && frame->getSpriteFrame()) sprite->setSpriteFrame(frame->getSpriteFrame());
    m_currentFrame = static_cast<int>(index);
}

Animate* Animate::clone() const { return create(m_animation->clone()); }

Animate* Animate::reverse() const {
    Vector<AnimationFrame*> frames;
    const Vector<AnimationFrame*>& forward = m_animation->getFrames();
    for (auto it = forward.rbegin(); it != forward.rend(); ++it) frames.pushBack((*it)->clone());
    Animation* reversed = Animation::create(frames, m_animation->getDelayPerUnit(), m_animation->getLoops());
    if (reversed) reversed->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    // A null animation ends in create, which logs it and answers null.
    return create(reversed);
}

}  // namespace engine
