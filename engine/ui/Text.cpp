/*
 * Draws text through a label that the widget retains but does not add as a child. Setters store
 * their value and call updateLabel, which creates the label when there is none and copies text,
 * sizes, colours and position into it. Changes of the widget's size, colour or opacity arrive
 * there through the two hooks.
 */
#include "engine/ui/Text.h"

#include "engine/render/Label.h"

namespace engine {
namespace ui {

Text* Text::create() { return finishCreate(new (std::nothrow) Text()); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    t->m_fontName = fontName;
    // A size of zero or less keeps the default of 20.
    if (fontSize > 0.f) t->m_fontSize = fontSize;
    t->m_text = text;
    t->updateLabel();
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    updateLabel();
    return true;
}

Text::~Text() { safeRelease(m_label); }

void Text::setString(const std::string& text) {
    m_text = text;
    updateLabel();
}

void Text::setFontSize(float size) {
    if (size <= 0.f) return;
    m_fontSize = size;
    updateLabel();
}

void Text::setFontName(const std::string& name) {
    if (name == m_fontName) return;
    m_fontName = name;
    // A new font: a new label (the default font stands in for an empty or missing name).
    safeRelease(m_label);
    // Cleared so that updateLabel builds a label with the new font.
    m_label = nullptr;
    updateLabel();
}

void Text::setTextColor(const Color4B& color) {
    m_textColor = color;
    updateLabel();
}

void Text::updateLabel() {
    if (!m_label) {
        m_label = m_fontName.empty() ? Label::createWithSystemFont(m_text, "", m_fontSize)
                                     : Label::createWithTTF(m_text, m_fontName, m_fontSize);
        // The next update tries again; until then draw does nothing.
        if (!m_label) return;
        m_label->retain();
    }
    if (m_label->getString() != m_text) m_label->setString(m_text);
    if (m_label->getFontSize() != m_fontSize) m_label->setFontSize(m_fontSize);
    m_label->setTextColor(m_textColor);
    m_label->setColor(getColor());
    m_label->setOpacity(getOpacity());
    m_label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    if (m_ignoreSize) {
        m_label->setDimensions(0.f, 0.f);
        // Node's setter, since Widget's would call onSizeChanged and so updateLabel again without
        // end.
        Node::setContentSize(m_label->getContentSize());
    } else {
        // A size given from outside: the text wraps inside it.
        m_label->setDimensions(getContentSize().width, getContentSize().height);
    }
    // The label is anchored at its middle, so a content size of 100 by 40 puts it at (50, 20).
    m_label->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
}

void Text::onSizeChanged() { updateLabel(); }
void Text::onDisplayChanged() { updateLabel(); }

void Text::draw(Canvas* canvas, const AffineTransform& transform) {
    if (m_label) m_label->visit(canvas, transform);
}

}  // namespace ui
}  // namespace engine
