/*
 * Limits the drawing of a layer and its children to a cut rectangle that callers can move between
 * frames. The setters only change stored values; visit reads them at draw time, turns them into a
 * scissor through getScissorRect, draws, and puts the outer scissor state back. With no view, the
 * canvas does the clipping instead.
 */
#include "libs/ClipLayer.h"

#include <algorithm>
#include <new>

#include "engine/platform/GLView.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Director.h"

ClipLayer* ClipLayer::create(const engine::Size& cutSize, const engine::Vec2& cutOrigin) {
    auto* layer = new (std::nothrow) ClipLayer(cutSize, cutOrigin);
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

ClipLayer::ClipLayer(const engine::Size& cutSize, const engine::Vec2& cutOrigin)
    : m_cutSize(cutSize), m_cutOrigin(cutOrigin) {}

ClipLayer::~ClipLayer() = default;

bool ClipLayer::init() { return engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 160)); }

void ClipLayer::setCutOrigin(const engine::Vec2& origin) { m_cutOrigin = origin; }

void ClipLayer::setCutMove(const engine::Vec2& delta) { m_cutOrigin = m_cutOrigin + delta; }

void ClipLayer::setCutOriginByAnchor(const engine::Vec2& point, const engine::Vec2& anchor) {
    // Steps back from the point by the anchor's share of the unscaled size: point (300, 200), size
    // 200 x 100 and anchor (0.5, 0.5) give the origin (200, 150).
    m_cutOrigin = engine::Vec2(point.x - m_cutSize.width * anchor.x, point.y - m_cutSize.height * anchor.y);
}

void ClipLayer::setClipEnable(bool enable) { m_clipEnable = enable; }

engine::Rect ClipLayer::getScissorRect() const {
    return engine::Rect(m_cutOrigin.x, m_cutOrigin.y, m_cutSize.width * getScaleX(), m_cutSize.height * getScaleY());
}

namespace {

// The overlap of two rectangles; an empty one at a's origin when they do not meet.
engine::Rect intersect(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that only touch along an edge count as not meeting. Returning zero size also
    // keeps width and height from going negative.
    if (x1 <= x0 || y1 <= y0) return engine::Rect(a.origin.x, a.origin.y, 0.f, 0.f);
    return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

void ClipLayer::visit(engine::Canvas* canvas, const engine::AffineTransform& parentTransform) {
    if (!isVisible()) return;
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!m_clipEnable || !canvas) {
        engine::LayerColor::visit(canvas, parentTransform);
        return;
    }
    if (!view) {
        // No view to carry the scissor: clip on the canvas itself.
        canvas->pushScissor(getScissorRect());
        engine::LayerColor::visit(canvas, parentTransform);
        canvas->popScissor();
        return;
    }
    // Keep the outer state: a nested clip must not end an enclosing one.
    const bool outerEnabled = view->isScissorEnabled();
    // Saved even when the scissor is off, because the rectangle is overwritten below and is put
    // back in either case.
    const engine::Rect outerRect = view->getScissorRect();
    const bool outerFollow = canvas->isFollowingViewScissor();

    engine::Rect rect = getScissorRect();
    // An outer rectangle counts only while its scissor is on; otherwise it may be left from an
    // earlier use. An outer (0, 0, 100, 100) and an own (50, 50, 100, 100) leave (50, 50, 50, 50).
    if (outerEnabled) rect = intersect(rect, outerRect);
    view->setScissorInPoints(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    view->enableScissor();
    canvas->setFollowViewScissor(true);

    engine::LayerColor::visit(canvas, parentTransform);

    // Restoring must wait until the whole subtree is drawn, since the children rely on the same
    // scissor.
    canvas->setFollowViewScissor(outerFollow);
    view->setScissorInPoints(outerRect.origin.x, outerRect.origin.y, outerRect.size.width, outerRect.size.height);
    if (!outerEnabled) view->disableScissor();
}
