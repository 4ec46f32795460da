#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;

// A nine-slice picture: the corners keep their size, the edges stretch along one axis and the
// centre both ways, so any content size can be shown without distorting the border.
// Cap insets give the centre slice in picture pixels (origin top-left, like texture rects);
// a zero rect takes the middle third each way. Anchor (0.5, 0.5). A content size smaller than
// the corners squeezes the corners proportionally.
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // Null when the picture is missing.
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

    bool init() override;
    // An empty rect means the whole picture.
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    ~Scale9Sprite() override;

    // Keeps the content size when one was set, else takes the frame's size.
    void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    SpriteFrame* getSpriteFrame() const { return m_frame; }
    void setCapInsets(const Rect& capInsets);
    // The insets in use (the middle third when none was given).
    Rect getCapInsets() const;
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // The picture's own size.
    Size getOriginalSize() const;

    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    void draw(Canvas* canvas, const AffineTransform& transform) override;

protected:
    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
    Scale9Sprite();

    SpriteFrame* m_frame = nullptr;  // retained
    Rect m_capInsets;
    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
