#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/LayerColor.h"

// A colour layer that draws itself and its whole subtree only inside the cut rectangle, a
// rectangle of the screen in design points, through the view's scissor. Callers set its
// opacity to 0 when only the clipping is wanted and add the picture as a child; moving the cut
// origin with the finger reveals (or hides) the picture step by step.
class ClipLayer : public engine::LayerColor {
public:
    // Null when the layer cannot be made.
    static ClipLayer* create(const engine::Size& cutSize, const engine::Vec2& cutOrigin);

    ClipLayer(const engine::Size& cutSize, const engine::Vec2& cutOrigin);
    ~ClipLayer() override;

    using engine::LayerColor::init;
    // The colour layer at (0, 0, 0, 160) over the window.
    bool init() override;

    // The bottom-left corner of the cut rectangle, screen points.
    void setCutOrigin(const engine::Vec2& origin);
    void setCutMove(const engine::Vec2& delta);
    // Places the cut rectangle so that its anchor point (fractions of its size) lands on `point`.
    void setCutOriginByAnchor(const engine::Vec2& point, const engine::Vec2& anchor);
    // Read at each draw: takes effect from the next frame.
    void setClipEnable(bool enable);

    const engine::Size& getCutSize() const { return m_cutSize; }
    const engine::Vec2& getCutOrigin() const { return m_cutOrigin; }
    bool isClipEnable() const { return m_clipEnable; }
    // The scissor this layer sets, in screen points: the origin as given, the size times the
    // layer's own scale.
    engine::Rect getScissorRect() const;

    // Invisible: nothing drawn. Else the children with z < 0, the tint, then the rest, inside
    // the scissor while clipping is on. The view's scissor is restored afterwards, so a clip
    // layer inside another clips to both.
    void visit(engine::Canvas* canvas, const engine::AffineTransform& parentTransform) override;

private:
    engine::Size m_cutSize;
    engine::Vec2 m_cutOrigin;
    bool m_clipEnable = true;
};
