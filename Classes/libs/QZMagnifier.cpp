/*
 * Assembles a draggable handle and a QZFilter lens under one node and keeps the two in step. A
 * drag passes from the handle's moved callback through moveMagnifier to setMagnifierPosition,
 * which shifts handle and lens by the same delta and then re-anchors the content at the fraction
 * getZoomPosition computes from the lens's new place. Two swallowing listeners share the touches:
 * the handle's takes those on it, the blocker's takes the rest. snapshot works apart from this
 * state and renders the running scene into a sprite.
 */
#include "libs/QZMagnifier.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "libs/QZFilter.h"
#include "libs/QZTouchableSprite.h"
#include "libs/VisibleRect.h"

using engine::Rect;
using engine::Vec2;

namespace namespaceQZ {

namespace {

template <typename Init>
QZMagnifier* make(Init&& init) {
    auto* magnifier = new (std::nothrow) QZMagnifier();
    if (magnifier && init(magnifier)) {
        magnifier->autorelease();
        return magnifier;
    }
    delete magnifier;
    return nullptr;
}

}  // namespace

QZMagnifier* QZMagnifier::create(QZTouchableSprite* handle, engine::Sprite* stencil,
                                 engine::Sprite* content) {
    return make([&](QZMagnifier* m) { return m->init(handle, stencil, content); });
}

QZMagnifier* QZMagnifier::createWithPath(const std::string& handleFile, const std::string& stencilFile,
                                         const std::string& contentFile) {
    return make([&](QZMagnifier* m) { return m->initWithPath(handleFile, stencilFile, contentFile); });
}

QZMagnifier* QZMagnifier::createWithFrameName(const std::string& handleFrame, const std::string& stencilFrame,
                                              const std::string& contentFrame) {
    return make(
        [&](QZMagnifier* m) { return m->initWithFrameName(handleFrame, stencilFrame, contentFrame); });
}

QZMagnifier::~QZMagnifier() {
    if (m_pBlocker) {
        getEventDispatcher()->removeEventListener(m_pBlocker);
        m_pBlocker->release();
    }
}

bool QZMagnifier::initWithPath(const std::string& handleFile, const std::string& stencilFile,
                               const std::string& contentFile) {
    QZTouchableSprite* handle = QZTouchableSprite::create(handleFile);
    engine::Sprite* stencil = engine::Sprite::create(stencilFile);
    engine::Sprite* content = engine::Sprite::create(contentFile);
    if (!handle || !stencil || !content) {
        engine::log("QZMagnifier: the pictures %s, %s and %s are needed", handleFile.c_str(),
                    stencilFile.c_str(), contentFile.c_str());
        return false;
    }
    return init(handle, stencil, content);
}

bool QZMagnifier::initWithFrameName(const std::string& handleFrame, const std::string& stencilFrame,
                                    const std::string& contentFrame) {
    QZTouchableSprite* handle = QZTouchableSprite::createWithSpriteFrameName(handleFrame);
    engine::Sprite* stencil = engine::Sprite::createWithSpriteFrameName(stencilFrame);
    engine::Sprite* content = engine::Sprite::createWithSpriteFrameName(contentFrame);
    if (!handle || !stencil || !content) {
        engine::log("QZMagnifier: the frames %s, %s and %s are needed", handleFrame.c_str(),
                    stencilFrame.c_str(), contentFrame.c_str());
        return false;
    }
    return init(handle, stencil, content);
}

bool QZMagnifier::init(QZTouchableSprite* handle, engine::Sprite* stencil, engine::Sprite* content) {
    if (!handle || !stencil || !content || !engine::Node::init()) return false;
    m_pFilter = QZFilter::create(stencil, content);
    if (!m_pFilter) return false;
    // The lens must take the full step of the handle, otherwise the distance between them would
    // change at a screen edge.
    m_pFilter->setLimitedInScreen(false);
    addChild(m_pFilter);

    m_pHandShank = handle;
    addChild(handle);
    setZoomSize(2.f);
    // Placed directly rather than through setMagnifierPosition, which would also shift the lens by
    // the way from the handle's old place to the centre.
    handle->setPosition(VisibleRect::center());

    handle->setTouchEnable(
        [handle](engine::Touch* touch, engine::Event*) {
            if (!handle->isVisible()) return false;
            const engine::Size& size = handle->getContentSize();
            // The local rectangle is taken to world space because the touch location is compared
            // there, so the handle's scale and its parents' transforms count.
            const Rect box = handle->getNodeToWorldTransform().apply(Rect(0.f, 0.f, size.width, size.height));
            return box.containsPoint(touch->getLocation());
        },
        [this, handle](engine::Touch* touch, engine::Event*) {
            if (handle->isVisible()) moveMagnifier(touch->getDelta());
        },
        nullptr, nullptr);

    auto* blocker = engine::EventListenerTouchOneByOne::create();
    if (!blocker) return false;
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    blocker->retain();
    m_pBlocker = blocker;
    // The handle is a child and so drawn above this node; with scene graph priority its listener
    // is asked first, and the blocker gets the touches it declines.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, this);
    return true;
}

void QZMagnifier::setZoomSize(float zoom) {
    if (m_pFilter && m_pFilter->getContent()) m_pFilter->getContent()->setScale(zoom);
}

void QZMagnifier::moveMagnifier(const Vec2& delta) {
    if (m_pHandShank) setMagnifierPosition(m_pHandShank->getPosition() + delta);
}

void QZMagnifier::setMagnifierPosition(const Vec2& p) {
    if (!m_pHandShank || !m_pFilter) return;
    // The step has to be measured before the handle moves, or it would be zero.
    const Vec2 d = p - m_pHandShank->getPosition();
    m_pHandShank->setPosition(p);
    m_pFilter->move(d);

    engine::Sprite* content = m_pFilter->getContent();
    if (!content) return;
    const Vec2 a = content->getAnchorPoint();
    const Vec2 q = content->getPosition();
    const engine::Size& c = content->getContentSize();
    const Vec2 z = getZoomPosition();
    content->setAnchorPoint(z);
    // Shifting by the anchor change times the unscaled size keeps position minus anchor times size
    // constant, so repeated moves do not add up to a displacement and the zoom grows about the
    // point under the lens. Content 1000 wide at x 500 with anchor 0.5 and a new anchor of 0.25
    // goes to 500 - 250 = 250; at scale 2 it then spans -250 to 1750.
    content->setPosition(Vec2(q.x + (z.x - a.x) * c.width, q.y + (z.y - a.y) * c.height));
}

// The stencil's position is in the clipping node's space, hence the conversion from there. With a
// visible size of 800 by 600, a lens centre at (200, 450) gives (0.25, 0.75); centres beyond the
// visible size give values above 1. Returns zero when a part or a usable size is missing.
Vec2 QZMagnifier::getZoomPosition() const {
    if (!m_pFilter || !m_pFilter->getStencil() || !m_pFilter->getClippingNode()) return Vec2();
    const Vec2 world =
        m_pFilter->getClippingNode()->convertToWorldSpace(m_pFilter->getStencil()->getPosition());
    const engine::Size visible = VisibleRect::visibleSize();
    if (!(visible.width > 0.f && visible.height > 0.f)) return Vec2();
    return Vec2(world.x / visible.width, world.y / visible.height);
}

engine::Sprite* QZMagnifier::snapshot() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const engine::Size visible = VisibleRect::visibleSize();
    const int width = static_cast<int>(visible.width);
    const int height = static_cast<int>(visible.height);
    if (!scene || width <= 0 || height <= 0) {
        engine::log("QZMagnifier: no scene to take a snapshot of");
        return nullptr;
    }
    engine::RenderTexture* target = engine::RenderTexture::create(width, height);
    if (!target) return nullptr;
    target->begin();
    // Draws the whole running scene, so a visible magnifier in it appears in the picture too.
    target->drawNode(scene);
    target->end();
    engine::Image* image = target->newImage();
    if (!image) return nullptr;
    auto* texture = new (std::nothrow) engine::Texture2D();
    engine::Sprite* sprite = nullptr;
    if (texture && texture->initWithImage(image)) {
        texture->setAliasTexParameters();
        sprite = engine::Sprite::createWithTexture(texture);
    }
    if (!sprite) engine::log("QZMagnifier: the snapshot texture could not be made");
    // The sprite holds its own reference to the texture, so the one from new is dropped here on
    // success and failure alike; the image is likewise released by this function.
    engine::safeRelease(texture);
    image->release();
    return sprite;
}

}  // namespace namespaceQZ
