/*
 * Builds two self-playing firework layers from sprite-sheet frames. Each show collects its
 * numbered frames from the frame cache, makes one animation of them and gives it to several
 * sprites, whose start delays stagger the bursts. loadFinish can fetch the finish sheet in the
 * background beforehand; initFinish loads it on the spot if its first frame is not cached. The
 * finish show fails without frames, while the level-up show carries on with whatever parts it has.
 */
#include "libs/QZFireworks.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "libs/VisibleRect.h"

namespace namespaceQZ {

const char* const QZFireworks::FINISH_SHEET = "Levels/fireworks_1.plist";
const char* const QZFireworks::FINISH_TEXTURE = "Levels/fireworks_1.png";
const char* const QZFireworks::LEVELUP_SHEET = "Levels/fireworks_2.plist";
const char* const QZFireworks::LEVELUP_TEXTURE = "Levels/fireworks_2.png";

namespace {

std::string frameName(const char* pattern, int number) {
    char name[64];
    // The precision pads with zeros: "Z_F_%.3d.png" with 7 gives "Z_F_007.png". A name longer than
    // 63 characters would be cut to fit the buffer.
    std::snprintf(name, sizeof(name), pattern, number);
    return name;
}

// The cached frames pattern % first..last, in order; missing ones are left out (logged once).
std::vector<engine::SpriteFrame*> collectFrames(const char* pattern, int first, int last) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> frames;
    int missing = 0;
    for (int i = first; i <= last; ++i) {
        if (engine::SpriteFrame* frame = cache->findSpriteFrame(frameName(pattern, i)))
            frames.push_back(frame);
        else
            ++missing;
    }
    // The log gives the first name of the range as a hint to the series; that frame need not be a
    // missing one.
    if (missing > 0)
        engine::log("QZFireworks: %d of the frames %s are not loaded", missing,
                    frameName(pattern, first).c_str());
    return frames;
}

engine::Animation* makeAnimation(const std::vector<engine::SpriteFrame*>& frames, float delay, unsigned int loops) {
    // Null stands for "no frames". A non-null result therefore tells the callers that
    // frames.front() exists.
    if (frames.empty()) return nullptr;
    return engine::Animation::createWithSpriteFrames(frames, delay, loops);
}

// hide, wait, show, play, hide: one burst that starts after `delay` seconds.
engine::Action* delayedBurst(engine::Animation* animation, float delay) {
    // Hiding first keeps the sprite's still first frame off the screen during the wait, and hiding
    // last removes the final frame. Each call makes its own actions, so many sprites can share one
    // animation.
    return engine::Sequence::create(engine::Hide::create(), engine::DelayTime::create(delay), engine::Show::create(),
                                    engine::Animate::create(animation), engine::Hide::create());
}

template <typename Init>
QZFireworks* make(Init&& init) {
    auto* layer = new (std::nothrow) QZFireworks();
    // When init fails, the half-built layer is deleted here, so the callers get either an
    // autoreleased layer or null.
    if (layer && init(layer)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

}  // namespace

void QZFireworks::loadFinish() {
    // Returns at once; the frames are registered only when the texture has arrived. The callback
    // captures nothing, so it does not depend on some layer still being alive.
    engine::TextureCache::getInstance()->addImageAsync(FINISH_TEXTURE, [](engine::Texture2D* texture) {
        if (!texture) {
            engine::log("QZFireworks: %s could not be loaded", FINISH_TEXTURE);
            return;
        }
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(FINISH_SHEET, texture);
    });
}

QZFireworks* QZFireworks::createFinish() {
    // The lambda is written inside a member function and so has the class's access rights, which
    // the free function make lacks.
    return make([](QZFireworks* l) { return l->initFinish(); });
}

QZFireworks* QZFireworks::createLevelUp() {
    return make([](QZFireworks* l) { return l->initLevelUp(); });
}

bool QZFireworks::initFinish() {
    if (!engine::Layer::init()) return false;
    const char* pattern = "Z_F_%.3d.png";
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Frame 1 stands for the whole sheet: if it is cached, the rest is taken to be there too.
    if (!cache->findSpriteFrame(frameName(pattern, 1))) {
        // Asked for before loadFinish completed (or without it): load the sheet now.
        cache->addSpriteFramesWithFile(FINISH_SHEET, FINISH_TEXTURE);
    }
    const std::vector<engine::SpriteFrame*> frames = collectFrames(pattern, 1, 12);
    // Twelve frames of 0.15 s make a burst of 1.8 s; missing frames shorten it.
    engine::Animation* animation = makeAnimation(frames, 0.15f, 1);
    if (!animation) {
        engine::log("QZFireworks: the finish show has no frames");
        return false;
    }

    struct Burst {
        bool atCentre;
        engine::Vec2 offset;
        float delay;  // negative: plays at once
        float scale;
        bool flipped;
    };
    // Offsets count from the screen centre or the middle of the bottom edge. The longest delay is
    // 0.3 s, so with all frames present the show is over after about 2.1 s.
    static const Burst bursts[] = {
        {true, {-80.f, -130.f}, -1.f, 1.5f, false},  {true, {200.f, -150.f}, 0.1f, 1.7f, false},
        {true, {-150.f, -250.f}, 0.15f, 1.0f, true}, {false, {-50.f, 50.f}, 0.2f, 1.5f, false},
        {false, {0.f, 100.f}, 0.25f, 2.0f, true},    {false, {150.f, 80.f}, 0.3f, 1.5f, true},
    };
    for (const Burst& b : bursts) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frames.front());
        if (!sprite) return false;
        addChild(sprite, 0);
        // Anchored at the bottom middle, a burst stands on its position and a larger scale makes
        // it grow upwards.
        sprite->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        sprite->setPosition((b.atCentre ? VisibleRect::center() : VisibleRect::bottom()) + b.offset);
        sprite->setScale(b.scale);
        sprite->setFlippedX(b.flipped);
        if (b.delay < 0.f)
            sprite->runAction(engine::Sequence::create(engine::Animate::create(animation), engine::Hide::create()));
        else
            sprite->runAction(delayedBurst(animation, b.delay));
    }
    // The sprites end up hidden but remain children, and nothing here removes the layer itself
    // when the show ends.
    return true;
}

bool QZFireworks::initLevelUp() {
    if (!engine::Layer::init()) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(LEVELUP_SHEET, LEVELUP_TEXTURE);
    const engine::Vec2 centre = VisibleRect::center();

    const std::vector<engine::SpriteFrame*> centreFrames = collectFrames("z_f_b_2_%.3d.png", 1, 15);
    // Fifteen frames of 0.1 s played twice last 3 s. No Hide follows, unlike the ring, so this
    // sprite stays visible afterwards.
    if (engine::Animation* animation = makeAnimation(centreFrames, 0.1f, 2)) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(centreFrames.front())) {
            addChild(sprite, 1);
            sprite->setPosition(centre);
            sprite->setScale(1.5f);
            sprite->runAction(engine::Animate::create(animation));
        }
    } else {
        engine::log("QZFireworks: the level-up centre has no frames");
    }

    const std::vector<engine::SpriteFrame*> ringFrames = collectFrames("z_f_b_1_%.3d.png", 1, 13);
    engine::Animation* ring = makeAnimation(ringFrames, 0.1f, 1);
    if (!ring) {
        engine::log("QZFireworks: the level-up ring has no frames");
        // Still a success: the centre burst, if there is one, plays without the ring.
        return true;
    }
    // Nine sprites 40 degrees apart close the circle: 0, -40, down to -320. They share the centre
    // as position and turn about their bottom middle, so they spread out like spokes. Starts are
    // 0.05 s apart; the last begins at 0.4 s and, with 13 frames of 0.1 s, ends at about 1.7 s.
    for (int i = 0; i < 9; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(ringFrames.front());
        // Keeps the spokes made so far, whereas initFinish gives up the whole layer when a sprite
        // fails.
        if (!sprite) break;
        addChild(sprite, 0);
        sprite->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        sprite->setPosition(centre);
        sprite->setRotation(-40.f * static_cast<float>(i));
        sprite->setScale(1.5f);
        sprite->runAction(delayedBurst(ring, 0.05f * static_cast<float>(i)));
    }
    return true;
}

}  // namespace namespaceQZ
