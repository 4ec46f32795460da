/*
 * Draws a rectangle of one colour and opacity over the node's content size. The create and init
 * forms that take a colour lead to the initWithColor that also takes a size; those without a size
 * use the window's at the time of the call. Colour, opacity and size are kept as node state, which
 * draw reads on each call, so later changes show at the next draw.
 */
#include "engine/render/LayerColor.h"

#include "engine/render/Canvas.h"
#include "engine/scene/Director.h"

namespace engine {

LayerColor* LayerColor::create() { return createWithInit<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Starts as black with opacity 0, so the opacity must be raised before the colour can show.
bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    // Alpha is stored apart from the colour; draw joins them again.
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }

void LayerColor::changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void LayerColor::draw(Canvas* canvas, const AffineTransform& transform) {
    if (!canvas) return;
    const Size& s = getContentSize();
    if (s.width <= 0.f || s.height <= 0.f) return;
    canvas->drawSolidRect(Rect(Vec2::ZERO, s), transform, Color4B(m_color.r, m_color.g, m_color.b, m_opacity),
                          m_blendFunc);
}

}  // namespace engine
