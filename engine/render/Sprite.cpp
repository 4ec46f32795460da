/*
 * Shows a rectangle of a texture, or a plain coloured rectangle when there is no texture. The init
 * methods end in the one that takes a texture, a rect and a rotation, and frames then add their
 * trim offset and original size. Texture, rect, rotation, offset and content size together
 * describe the picture, and draw reads them afresh each time. The frame object is only a cache of
 * that state: changing the rect or the texture drops it, and getSpriteFrame builds a new one when
 * asked.
 */
#include "engine/render/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// new + init + autorelease, or null.
template <class T, class Init>
T* make(Init&& init) {
    T* node = createWithInit<T>();
    if (!node) return nullptr;
    // This extra reference keeps the node alive while init runs. On failure only this one is given
    // back, and the pool frees the node later.
    node->retain();
    if (!init(node)) {
        node->release();
        return nullptr;
    }
    node->release();  // the pool still holds the reference create() gave it
    return node;
}

}  // namespace

Sprite::Sprite() = default;

Sprite::~Sprite() {
    safeRelease(m_texture);
    safeRelease(m_spriteFrame);
}

Sprite* Sprite::create() { return createWithInit<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    return make<Sprite>([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return make<Sprite>([&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make<Sprite>([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return make<Sprite>([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

// Calls the three-argument form directly, because the one-argument form refuses a null texture.
// The result is a valid sprite of zero size that draws nothing until it gets a rect or a picture.
bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

// Accepts a null texture, which leaves a sprite that draws in its plain colour. Flips and the trim
// offset are reset, so calling it again does not carry them over.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_flippedX = m_flippedY = false;
    m_unflippedOffset = Vec2::ZERO;
    // Retaining first matters when the same texture is passed again: releasing first could destroy
    // it.
    safeRetain(texture);
    safeRelease(m_texture);
    m_texture = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // The call above used the trimmed rect as the content size; this one puts in the frame's
    // original size and offset and keeps the frame itself.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame && initWithSpriteFrame(frame);
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name);
    if (!frame) {
        log("Sprite: frame \"%s\" is not cached; the sprite keeps its picture", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    setFrameFields(frame);
}

void Sprite::setFrameFields(SpriteFrame* frame) {
    // setTextureRect below releases the cached frame. If that is this very frame, it could be gone
    // before its offset is read without this reference.
    frame->retain();  // the frame may be held only by this sprite
    Texture2D* texture = frame->getTexture();
    if (texture != m_texture) {
        safeRetain(texture);
        safeRelease(m_texture);
        m_texture = texture;
    }
    // The rect is the trimmed part in the texture, while the content size comes from the untrimmed
    // picture, so frames of an animation trimmed differently still line up.
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    m_unflippedOffset = frame->getOffset();
    safeRelease(m_spriteFrame);
    m_spriteFrame = frame;  // keeps the reference taken above
}

// Builds the frame on first use from the current state, with the present content size as its
// original size. Returns null when there is neither a frame nor a texture. The sprite owns the
// result and drops it at the next rect change, so a caller that keeps it must retain it.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (!m_spriteFrame && m_texture) {
        m_spriteFrame =
            SpriteFrame::createWithTexture(m_texture, m_rect, m_rectRotated, m_unflippedOffset, getContentSize());
        safeRetain(m_spriteFrame);
    }
    return m_spriteFrame;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    // Compares what the frames describe, not their addresses, so two frame objects for the same
    // picture both match. The original size takes no part.
    return frame->getTexture() == m_texture && frame->getRect() == m_rect && frame->isRotated() == m_rectRotated &&
           frame->getOffset() == m_unflippedOffset;
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Sprite: picture \"%s\" not loaded; the sprite keeps its picture", filename.c_str());
        return;
    }
    setTexture(texture);
    // Needed even though the texture was just set: that call returns early for the same texture
    // and otherwise keeps an existing rect. A sprite showing a 32 x 32 part of this file would go
    // on showing only that part.
    m_unflippedOffset = Vec2::ZERO;
    setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == m_texture) return;
    safeRetain(texture);
    safeRelease(m_texture);
    m_texture = texture;
    // The cached frame refers to the old texture, so it must not outlive the change.
    safeRelease(m_spriteFrame);
    m_spriteFrame = nullptr;
    if (texture && m_rect.size == Size::ZERO) setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// Leaves the trim offset alone; callers that need another one set it themselves.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
    safeRelease(m_spriteFrame);
    m_spriteFrame = nullptr;
}

// Centres the trimmed rect in the content size and shifts it by the offset, mirrored for each
// flipped axis. Content 100 x 80, rect 60 x 40 and offset (10, -5) give the corner (30, 15);
// flipped in x, the corner is (10, 15).
Rect Sprite::getQuadRect() const {
    Vec2 offset = m_unflippedOffset;
    if (m_flippedX) offset.x = -offset.x;
    if (m_flippedY) offset.y = -offset.y;
    const Size& cs = getContentSize();
    return Rect(offset.x + (cs.width - m_rect.size.width) * 0.5f, offset.y + (cs.height - m_rect.size.height) * 0.5f,
                m_rect.size.width, m_rect.size.height);
}

void Sprite::draw(Canvas* canvas, const AffineTransform& transform) {
    if (!canvas) return;
    Rect quad = getQuadRect();
    Color4B color(m_color.r, m_color.g, m_color.b, m_opacity);
    if (m_texture) {
        // getQuadRect has moved the quad for a flip; the two flags passed here are for mirroring
        // the picture inside it.
        canvas->drawTexture(m_texture, m_rect, m_rectRotated, quad, transform, color, m_blendFunc, m_flippedX,
                            m_flippedY);
    } else if (quad.size.width > 0.f && quad.size.height > 0.f) {
        canvas->drawSolidRect(quad, transform, color, m_blendFunc);
    }
}

}  // namespace engine
