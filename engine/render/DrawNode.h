#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

// Keeps a list of primitives (node space) and draws them every frame until cleared.
// Colours are straight alpha; the node's opacity does not apply (as a GL draw node).
class DrawNode : public Node {
public:
    static DrawNode* create();

    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    // A stroke with round ends, `radius` is half its thickness.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // Filled polygon with an optional border of `borderWidth` (half thickness; 0 for none).
    void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void clear();

    std::size_t getPrimitiveCount() const { return m_items.size(); }
    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    void draw(Canvas* canvas, const AffineTransform& transform) override;

protected:
    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
    DrawNode() = default;

    enum class Kind { Dot, Segment, Polygon };
    struct Item {
        Kind kind;
        std::vector<Vec2> points;
        float radius = 0.f;
        Color4B color;
        float borderWidth = 0.f;
        Color4B borderColor;
    };
    std::vector<Item> m_items;
    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
