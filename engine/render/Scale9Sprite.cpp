/*
 * Draws a picture as a grid of three by three slices cut by its cap insets. The factories and init
 * methods all lead to setSpriteFrame, which stores the frame and the insets and may set the
 * content size. Nothing is computed ahead: draw works out the slices again from the current frame,
 * insets and content size, so a change to one of them shows at the next draw.
 */
#include "engine/render/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Holds an extra reference while init runs. When init fails the caller gets null, and the node is
// left to the pool to free.
template <class Init>
Scale9Sprite* make(Init&& init) {
    Scale9Sprite* node = createWithInit<Scale9Sprite>();
    if (!node) return nullptr;
    node->retain();
    bool ok = init(node);
    node->release();  // the pool keeps the reference create() gave it
    return ok ? node : nullptr;
}

// Splits `length` of the destination into (start, middle, end) for source caps (a, b).
void splitAxis(float length, float a, float b, float& da, float& dm, float& db) {
    // Caps that fit keep their size: length 100 with caps 10 and 20 gives 10, 70, 20.
    if (a + b <= length) {
        da = a, db = b, dm = length - a - b;
        return;
    }
    // Caps that do not fit share the length in proportion and the middle vanishes: length 15 with
    // caps 10 and 20 gives 5, 0, 10. The test avoids dividing by zero.
    float k = a + b > 0.f ? length / (a + b) : 0.f;
    da = a * k, db = b * k, dm = 0.f;
}

}  // namespace

Scale9Sprite::Scale9Sprite() = default;

Scale9Sprite::~Scale9Sprite() { safeRelease(m_frame); }

Scale9Sprite* Scale9Sprite::create() { return createWithInit<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return create(file, Rect::ZERO, capInsets);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) { return create(file, Rect::ZERO, Rect::ZERO); }

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    // An unknown name gives null before a node is made.
    return frame ? createWithSpriteFrame(frame, capInsets) : nullptr;
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    // Only a size that is zero both ways selects the whole texture; the origin of such a rect is
    // ignored.
    Rect r = rect.size == Size::ZERO ? Rect(Vec2::ZERO, texture->getContentSize()) : rect;
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, r);
    return frame && initWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame, capInsets);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return;
    bool hadFrame = m_frame != nullptr;
    // Retained before the old frame is released, so passing the frame already held cannot destroy
    // it.
    safeRetain(frame);
    safeRelease(m_frame);
    m_frame = frame;
    m_capInsets = capInsets;
    // The first frame sets the content size even if one was given earlier. Later frames do so only
    // while the size is zero.
    if (!hadFrame || getContentSize() == Size::ZERO) setContentSize(getOriginalSize());
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) { m_capInsets = capInsets; }

Size Scale9Sprite::getOriginalSize() const { return m_frame ? m_frame->getRect().size : Size::ZERO; }

Rect Scale9Sprite::getCapInsets() const {
    Size s = getOriginalSize();
    // Only an all-zero rect means thirds: a 30 x 60 picture gives (10, 20, 10, 20). A rect with an
    // origin but no size is kept, and its empty centre is skipped by draw.
    if (m_capInsets.size == Size::ZERO && m_capInsets.origin == Vec2::ZERO) {
        return Rect(s.width / 3.f, s.height / 3.f, s.width / 3.f, s.height / 3.f);
    }
    // Keep the centre slice inside the picture.
    float x = std::clamp(m_capInsets.origin.x, 0.f, s.width);
    float y = std::clamp(m_capInsets.origin.y, 0.f, s.height);
    // The width is limited by what is left after x: in a picture 30 wide, x 25 and width 20 give
    // width 5. The stored insets stay unclamped, so a larger frame set through setCapInsets'
    // values can use them in full.
    float w = std::clamp(m_capInsets.size.width, 0.f, s.width - x);
    float h = std::clamp(m_capInsets.size.height, 0.f, s.height - y);
    return Rect(x, y, w, h);
}

void Scale9Sprite::draw(Canvas* canvas, const AffineTransform& transform) {
    if (!canvas || !m_frame || !m_frame->getTexture()) return;
    const Rect& fr = m_frame->getRect();
    bool rotated = m_frame->isRotated();
    Size pic = fr.size;
    Rect ci = getCapInsets();
    // Source slices: columns left to right, rows top to bottom (picture pixels).
    float sx[4] = {0.f, ci.getMinX(), ci.getMaxX(), pic.width};
    float sy[4] = {0.f, ci.getMinY(), ci.getMaxY(), pic.height};
    // Destination slices: columns left to right, rows bottom to top (node points).
    const Size& cs = getContentSize();
    float l, cw, r, b, ch, t;
    splitAxis(cs.width, sx[1], pic.width - sx[2], l, cw, r);
    // The bottom cap is passed first, because destination rows count upwards while source rows
    // count downwards.
    splitAxis(cs.height, pic.height - sy[2], sy[1], b, ch, t);
    float dx[4] = {0.f, l, l + cw, l + cw + r};
    float dy[4] = {0.f, b, b + ch, b + ch + t};
    Color4B color(m_color.r, m_color.g, m_color.b, m_opacity);
    for (int row = 0; row < 3; ++row) {      // source rows from the top
        int drow = 2 - row;                  // the same slice counted from the bottom
        for (int col = 0; col < 3; ++col) {
            float sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
            float dw = dx[col + 1] - dx[col], dh = dy[drow + 1] - dy[drow];
            // Empty slices are skipped, such as the middle when the caps fill the whole length or
            // an edge without a cap.
            if (sw <= 0.f || sh <= 0.f || dw <= 0.f || dh <= 0.f) continue;
            Rect src;
            // In a turned frame the picture's height runs along texture x. With height 60 and rows
            // of 20, the top row starts 40 along x and the bottom row at 0. The slice size stays
            // in picture orientation either way, and drawTexture is told of the turn by the flag.
            if (!rotated) {
                src = Rect(fr.origin.x + sx[col], fr.origin.y + sy[row], sw, sh);
            } else {
                // Stored turned clockwise: picture rows from the top run right to left.
                src = Rect(fr.origin.x + (pic.height - sy[row + 1]), fr.origin.y + sx[col], sw, sh);
            }
            canvas->drawTexture(m_frame->getTexture(), src, rotated, Rect(dx[col], dy[drow], dw, dh), transform,
                                color, m_blendFunc);
        }
    }
}

}  // namespace engine
