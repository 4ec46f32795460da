/*
 * Creates sprites with an optional touch listener whose four callbacks come from the caller. The
 * create functions differ in the init they pass to make; the frame-name one looks the frame up and
 * goes on through the frame one. setTouchEnable builds, retains and registers a listener, and
 * setTouchDisable undoes that for the one held in m_pListener.
 */
#include "libs/QZTouchableSprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/SpriteFrameCache.h"

namespace namespaceQZ {

namespace {

template <typename Init>
QZTouchableSprite* make(Init&& init) {
    auto* sprite = new (std::nothrow) QZTouchableSprite();
    if (sprite && init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

}  // namespace

QZTouchableSprite* QZTouchableSprite::create() {
    return make([](QZTouchableSprite* s) { return s->init(); });
}

QZTouchableSprite* QZTouchableSprite::create(const std::string& file) {
    return make([&](QZTouchableSprite* s) { return s->initWithFile(file); });
}

QZTouchableSprite* QZTouchableSprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
    // Also covers an unknown name, for which createWithSpriteFrameName passes on the cache's null.
    if (!frame) return nullptr;
    return make([&](QZTouchableSprite* s) { return s->initWithSpriteFrame(frame); });
}

QZTouchableSprite* QZTouchableSprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

QZTouchableSprite::~QZTouchableSprite() { engine::safeRelease(m_pListener); }

void QZTouchableSprite::setTouchEnable(BeganCallback began, TouchCallback moved, TouchCallback ended,
                                       TouchCallback cancelled) {
    if (!began) {
        engine::log("QZTouchableSprite: setTouchEnable needs a began callback");
        return;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(true);
    // The callbacks were taken by value, so moving them hands over their captures without another
    // copy.
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = std::move(moved);
    listener->onTouchEnded = std::move(ended);
    listener->onTouchCancelled = std::move(cancelled);
    // This reference keeps m_pListener valid for setTouchDisable, whatever the dispatcher does
    // with its own.
    listener->retain();
    engine::safeRelease(m_pListener);
    m_pListener = listener;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void QZTouchableSprite::setTouchDisable() {
    if (!m_pListener) return;
    // Removal needs a live listener, so it comes before the release; clearing the pointer makes a
    // second call do nothing.
    getEventDispatcher()->removeEventListener(m_pListener);
    m_pListener->release();
    m_pListener = nullptr;
}

}  // namespace namespaceQZ
