/*
 * Records dots, segments and polygons as items and replays them in the order they were added on
 * each draw, with the blend function set at that moment. Colours become bytes when recorded.
 * Rectangles are stored as polygons and lines as segments, so draw has three kinds to handle.
 */
#include "engine/render/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas.h"

namespace engine {

namespace {

Color4B toColor4B(const Color4F& c) {
    auto ch = [](float v) {
        // Written as a negated test so that NaN also gives 0. Values above 1 are capped, and 0.5
        // becomes lround(127.5) = 128.
        if (!(v > 0.f)) return std::uint8_t(0);
        return std::uint8_t(std::lround(std::min(v, 1.f) * 255.f));
    };
    return Color4B(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

}  // namespace

DrawNode* DrawNode::create() { return createWithInit<DrawNode>(); }

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    Item item{Kind::Dot, {pos}, radius, toColor4B(color), 0.f, Color4B()};
    m_items.push_back(std::move(item));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Item item{Kind::Segment, {from, to}, radius, toColor4B(color), 0.f, Color4B()};
    m_items.push_back(std::move(item));
}

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // Two points are enough here: draw skips the fill below three but can still stroke the border.
    if (!verts || count < 2) return;
    Item item{Kind::Polygon, std::vector<Vec2>(verts, verts + count), 0.f, toColor4B(fillColor), borderWidth,
              toColor4B(borderColor)};
    m_items.push_back(std::move(item));
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The corners go round the outline: (0,0) and (10,5) give (0,0), (10,0), (10,5), (0,5).
    Vec2 v[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPolygon(v, 4, color, 0.f, Color4F(0.f, 0.f, 0.f, 0.f));
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    drawSegment(origin, destination, 0.5f, color);
}

void DrawNode::clear() { m_items.clear(); }

void DrawNode::draw(Canvas* canvas, const AffineTransform& transform) {
    if (!canvas) return;
    for (const Item& item : m_items) {
        switch (item.kind) {
        case Kind::Dot:
            canvas->drawDot(item.points[0], item.radius, transform, item.color, m_blendFunc);
            break;
        case Kind::Segment:
            canvas->drawSegment(item.points[0], item.points[1], item.radius, transform, item.color, m_blendFunc);
            break;
        case Kind::Polygon: {
            const std::vector<Vec2>& p = item.points;
            if (p.size() >= 3) canvas->drawSolidPolygon(p.data(), p.size(), transform, item.color, m_blendFunc);
            // The border comes after the fill so that its inner half lies on top of the fill's
            // edge.
            if (item.borderWidth > 0.f && item.borderColor.a > 0) {
                for (std::size_t i = 0; i < p.size(); ++i) {
                    // The modulo closes the outline: with four points the last segment runs from
                    // point 3 to point 0.
                    canvas->drawSegment(p[i], p[(i + 1) % p.size()], item.borderWidth, transform, item.borderColor,
                                        m_blendFunc);
                }
            }
            break;
        }
        }
    }
}

}  // namespace engine
