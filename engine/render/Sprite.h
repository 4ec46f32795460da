#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// A node showing a sprite frame (a rectangle of a texture). Anchor (0.5, 0.5); the content size
// is the frame's original (untrimmed) size. Tint (setColor) and opacity apply to this sprite
// only, not to its children. A sprite without a texture draws its texture rect in its colour.
class Sprite : public Node {
public:
    static Sprite* create();
    // Null (with a log line) when the picture is missing.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null (with a log line) when the frame is not cached.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    // A missing name logs and leaves the sprite unchanged.
    virtual void setSpriteFrame(const std::string& name);
    // Null is ignored.
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // The frame shown now (held by the sprite).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    // Shows the whole picture of the file; a missing file logs and leaves the sprite unchanged.
    virtual void setTexture(const std::string& filename);
    // Keeps the texture rect (the whole texture when the sprite had none).
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }

    // Rect in texture pixels (origin top-left); sets the content size to the rect's size.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    // Offset of the trimmed rect from the untrimmed centre, pixels, y up.
    const Vec2& getOffsetPosition() const { return m_unflippedOffset; }

    virtual void setFlippedX(bool flipped) { m_flippedX = flipped; }
    virtual void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    void draw(Canvas* canvas, const AffineTransform& transform) override;

    // The quad drawn, in node space (the trimmed rect placed inside the content size).
    Rect getQuadRect() const;

protected:
    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
    Sprite();
    void setFrameFields(SpriteFrame* frame);

    Texture2D* m_texture = nullptr;          // retained
    mutable SpriteFrame* m_spriteFrame = nullptr;  // retained; rebuilt lazily after rect changes
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_unflippedOffset;
    bool m_flippedX = false;
    bool m_flippedY = false;
    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
