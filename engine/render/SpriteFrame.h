#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

// A rectangle of a texture shown by a sprite.
// rect: in texture pixels, origin at the top-left of the texture (as sheets store it); for a
// rotated frame the rect keeps the unrotated width and height while the pixels are stored turned
// 90 degrees clockwise in the texture.
// offset: of the trimmed rect's centre from the original picture's centre, in pixels, y up.
// originalSize: the untrimmed picture size; a sprite's content size.
class SpriteFrame : public Ref {
public:
    // A frame over `rect` of the picture file (loaded through the texture cache); null if missing.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    SpriteFrame() = default;
    ~SpriteFrame() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return m_texture; }
    // Retained.
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return m_rect; }
    const Rect& getRectInPixels() const { return m_rect; }
    void setRect(const Rect& rect) { m_rect = rect; }
    bool isRotated() const { return m_rotated; }
    void setRotated(bool rotated) { m_rotated = rotated; }
    const Vec2& getOffset() const { return m_offset; }
    const Vec2& getOffsetInPixels() const { return m_offset; }
    void setOffset(const Vec2& offset) { m_offset = offset; }
    const Size& getOriginalSize() const { return m_originalSize; }
    const Size& getOriginalSizeInPixels() const { return m_originalSize; }
    void setOriginalSize(const Size& size) { m_originalSize = size; }

    // A new autoreleased frame with the same texture and geometry.
    SpriteFrame* clone() const;

private:
    Texture2D* m_texture = nullptr;  // retained
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace engine
