/*
 * Draws a panel's background, a solid colour first and the image over it, and can clip the whole
 * visit to the panel's box. Colour and image are independent, so both may show at once.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Canvas.h"

namespace engine {
namespace ui {

Layout* Layout::create() { return finishCreate(new (std::nothrow) Layout()); }

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

Layout::~Layout() = default;

void Layout::setBackGroundColor(const Color3B& color) {
    m_bgColor = color;
    m_colorType = BackGroundColorType::SOLID;
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    if (name.empty()) {
        m_bgImage.clear();
        return;
    }
    m_bgImage.load(name, type);
}

void Layout::removeBackGroundImage() { m_bgImage.clear(); }

void Layout::visit(Canvas* canvas, const AffineTransform& parentTransform) {
    if (!m_clipping || !isVisible() || !canvas) {
        Widget::visit(canvas, parentTransform);
        return;
    }
    // The world transform serves the scissor box alone; the base visit still gets parentTransform,
    // as in the unclipped path. Push and pop must stay paired around it, or the clip would leak
    // into whatever is drawn next.
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    const Size& size = getContentSize();
    canvas->pushScissor(world.apply(Rect(0.f, 0.f, size.width, size.height)));
    Widget::visit(canvas, parentTransform);
    canvas->popScissor();
}

void Layout::draw(Canvas* canvas, const AffineTransform& transform) {
    if (!canvas) return;
    const Size& size = getContentSize();
    const Rect rect(0.f, 0.f, size.width, size.height);
    if (m_colorType == BackGroundColorType::SOLID) {
        // The two opacities multiply: 128 and 128 give 16384 / 255 = 64. The product is taken as
        // int, so 255 * 255 does not overflow.
        const int alpha = m_bgOpacity * getOpacity() / 255;
        canvas->drawSolidRect(rect, transform,
                              Color4B(m_bgColor.r, m_bgColor.g, m_bgColor.b, static_cast<std::uint8_t>(alpha)));
    }
    const Color3B& c = getColor();
    m_bgImage.draw(canvas, rect, transform, Color4B(c.r, c.g, c.b, getOpacity()));
}

}  // namespace ui
}  // namespace engine
