/*
 * Shows one picture over the widget's content rectangle, tinted by the widget's colour and opacity
 * and mirrored by the two flip flags.
 */
#include "engine/ui/ImageView.h"

#include "engine/render/Canvas.h"

namespace engine {
namespace ui {

ImageView* ImageView::create() { return finishCreate(new (std::nothrow) ImageView()); }

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* v = create();
    if (v) v->loadTexture(name, type);
    return v;
}

bool ImageView::init() { return Widget::init(); }

ImageView::~ImageView() = default;

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    m_picture.load(name, type);
    // The picture sets the size only while m_ignoreSize is on; otherwise it is drawn into whatever
    // size the widget already has.
    if (m_ignoreSize && !m_picture.empty()) Widget::setContentSize(m_picture.getSize());
}

void ImageView::draw(Canvas* canvas, const AffineTransform& transform) {
    const Size& size = getContentSize();
    const Color3B& c = getColor();
    m_picture.draw(canvas, Rect(0.f, 0.f, size.width, size.height), transform, Color4B(c.r, c.g, c.b, getOpacity()),
                   m_flipX, m_flipY);
}

}  // namespace ui
}  // namespace engine
