/*
 * Builds the list of timed frames, from sprite frames, picture files or ready AnimationFrame
 * objects, that Animate plays. The create functions that take frames go through an init method,
 * which sets delay and loops by their clamping setters and then fills the list. The duration is
 * not stored but summed from the frames on request, so frames added later lengthen it.
 */
#include "engine/render/Animation.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

Animation* Animation::create() { return createWithInit<Animation>(); }

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    // Copies the pointers into a std::vector so that both overloads share one path.
    return createWithSpriteFrames(std::vector<SpriteFrame*>(frames.begin(), frames.end()), delayPerUnit, loops);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    auto* a = new (std::nothrow) Animation();
    if (a && a->initWithSpriteFrames(frames, delayPerUnit, loops)) {
        // The caller receives an autoreleased object and must retain it to keep it.
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    auto* a = new (std::nothrow) Animation();
    if (a && a->initWithAnimationFrames(frames, delayPerUnit, loops)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool Animation::initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                     unsigned int loops) {
    setDelayPerUnit(delayPerUnit);
    setLoops(loops);
    // Null entries are dropped, so the animation may hold fewer frames than the list, or none, and
    // init still succeeds.
    for (SpriteFrame* f : frames) addSpriteFrame(f);
    return true;
}

bool Animation::initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit,
                                        unsigned int loops) {
    setDelayPerUnit(delayPerUnit);
    setLoops(loops);
    setFrames(frames);
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Animation: a missing sprite frame is left out");
        return;
    }
    // One unit per frame means 5 frames at 0.1 s per unit last 0.5 s.
    m_frames.pushBack(AnimationFrame::create(frame, 1.f));
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* tex = TextureCache::getInstance()->addImage(filename);
    if (!tex) {
        log("Animation: picture \"%s\" is missing; no frame added", filename.c_str());
        return;
    }
    Rect rect(0.f, 0.f, static_cast<float>(tex->getPixelsWide()), static_cast<float>(tex->getPixelsHigh()));
    // A null result needs no check here, since addSpriteFrame turns it away.
    addSpriteFrame(SpriteFrame::createWithTexture(tex, rect));
}

// Copies the list but not the AnimationFrame objects, which stay shared with the caller.
void Animation::setFrames(const Vector<AnimationFrame*>& frames) { m_frames = frames; }

// Units 1, 2, 1 add up to 4, or 0.4 s per loop at 0.1 s per unit; an empty list gives 0.
float Animation::getTotalDelayUnits() const {
    float total = 0.f;
    for (AnimationFrame* f : m_frames) total += f->getDelayUnits();
    return total;
}

Animation* Animation::clone() const {
    Vector<AnimationFrame*> frames;
    // Each frame is cloned because create would otherwise share the frame objects between both
    // animations.
    for (AnimationFrame* f : m_frames) frames.pushBack(f->clone());
    Animation* a = create(frames, m_delayPerUnit, m_loops);
    // Copied separately, as create has no parameter for it.
    if (a) a->setRestoreOriginalFrame(m_restoreOriginalFrame);
    return a;
}

}  // namespace engine
