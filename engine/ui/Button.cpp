/*
 * Draws a push button from up to three pictures and an optional title. The picture is chosen from
 * the state flags anew at each draw, so a change of state needs no work of its own here. The title
 * is a retained label that is not a child: updateTitle makes, refreshes or drops it, and draw
 * visits it by hand. The setters store their value and then call updateTitle, which brings the
 * label in line with all the stored values.
 */
#include "engine/ui/Button.h"

#include "engine/render/Canvas.h"
#include "engine/render/Label.h"

namespace engine {
namespace ui {

Button* Button::create() { return finishCreate(new (std::nothrow) Button()); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* b = new (std::nothrow) Button();
    if (b && b->init(normal, pressed, disabled, type)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    if (!init()) return false;
    loadTextures(normal, pressed, disabled, type);
    return true;
}

Button::~Button() { safeRelease(m_title); }

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    m_normal.load(name, type);
    // Only the normal picture sets the button's size; the other two are drawn into that same area.
    adaptSize();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) { m_pressed.load(name, type); }

void Button::loadTextureDisabled(const std::string& name, TextureResType type) { m_disabled.load(name, type); }

const WidgetPicture& Button::getShownPicture() const {
    // Being disabled or not bright takes precedence over being pressed. Without a disabled picture
    // such a button falls through to the normal one, since the pressed case needs both flags set.
    if ((!m_enabled || !m_bright) && !m_disabled.empty()) return m_disabled;
    if (m_highlighted && m_enabled && m_bright && !m_pressed.empty()) return m_pressed;
    return m_normal;
}

void Button::adaptSize() {
    if (m_ignoreSize && !m_normal.empty()) Widget::setContentSize(m_normal.getSize());
}

void Button::setTitleText(const std::string& text) {
    m_titleText = text;
    updateTitle();
}

void Button::setTitleFontName(const std::string& font) {
    m_titleFont = font;
    updateTitle();
}

void Button::setTitleFontSize(float size) {
    // A size of zero or less is ignored and the previous one stays.
    if (size > 0.f) m_titleFontSize = size;
    updateTitle();
}

void Button::setTitleColor(const Color3B& color) {
    m_titleColor = color;
    updateTitle();
}

void Button::updateTitle() {
    if (m_titleText.empty()) {
        safeRelease(m_title);
        m_title = nullptr;
        return;
    }
    // A change of font or size replaces the label, while text, colour, opacity and position are
    // set on the existing one below.
    if (!m_title || m_title->getFontFile() != m_titleFont || m_title->getFontSize() != m_titleFontSize) {
        safeRelease(m_title);
        m_title = m_titleFont.empty() ? Label::createWithSystemFont(m_titleText, "", m_titleFontSize)
                                      : Label::createWithTTF(m_titleText, m_titleFont, m_titleFontSize);
        // m_title is null here, so draw shows no title, and the next updateTitle call tries again.
        if (!m_title) return;
        m_title->retain();
    }
    m_title->setString(m_titleText);
    m_title->setTextColor(Color4B(m_titleColor.r, m_titleColor.g, m_titleColor.b, 255));
    m_title->setOpacity(getOpacity());
    m_title->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Centred by its middle anchor: on a 200 x 80 button it sits at (100, 40). This depends on the
    // content size, so onSizeChanged has to come back here.
    m_title->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
}

void Button::onPressStateChangedToNormal() {}
void Button::onPressStateChangedToPressed() {}
void Button::onPressStateChangedToDisabled() {}
void Button::onSizeChanged() { updateTitle(); }
void Button::onDisplayChanged() { updateTitle(); }

void Button::draw(Canvas* canvas, const AffineTransform& transform) {
    const Size& size = getContentSize();
    Rect dest(0.f, 0.f, size.width, size.height);
    const WidgetPicture& shown = getShownPicture();
    // Pressed without a pressed picture: the normal one grows about its centre.
    if (&shown == &m_normal && m_highlighted && m_enabled && m_bright && m_pressed.empty() && m_zoomScale != 0.f) {
        const float grow = 1.f + m_zoomScale;
        // The corner moves out by half the growth, which keeps the centre in place. For 200 x 80
        // and a zoom of 0.1 the rectangle starts at (-10, -4) and measures 220 x 88. The title
        // keeps its size, because only `dest` changes and not the transform.
        dest = Rect(size.width * 0.5f * (1.f - grow), size.height * 0.5f * (1.f - grow), size.width * grow,
                    size.height * grow);
    }
    const Color3B& c = getColor();
    shown.draw(canvas, dest, transform, Color4B(c.r, c.g, c.b, getOpacity()));
    // Comes after the picture so that the title lies on top of it.
    if (m_title) m_title->visit(canvas, transform);
}

}  // namespace ui
}  // namespace engine
