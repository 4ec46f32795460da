/*
 * Draws text with a bitmap font through a retained label that exists only while a font is loaded.
 * Until setFntFile succeeds, setString just keeps the text, updateLabel returns at once and draw
 * does nothing.
 */
#include "engine/ui/TextBMFont.h"

#include "engine/render/Label.h"

namespace engine {
namespace ui {

TextBMFont* TextBMFont::create() { return finishCreate(new (std::nothrow) TextBMFont()); }

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* t = create();
    if (!t) return nullptr;
    // Text first, since setFntFile builds the label from it.
    t->m_text = text;
    t->setFntFile(fntFile);
    return t;
}

bool TextBMFont::init() { return Widget::init(); }

TextBMFont::~TextBMFont() { safeRelease(m_label); }

void TextBMFont::setFntFile(const std::string& fntFile) {
    m_fntFile = fntFile;
    // The label is rebuilt on each call, even for the same name. If the new font cannot be loaded,
    // the widget keeps its last content size.
    safeRelease(m_label);
    m_label = nullptr;
    if (!fntFile.empty()) {
        m_label = Label::createWithBMFont(fntFile, m_text, TextHAlignment::CENTER);
        if (m_label) m_label->retain();
    }
    updateLabel();
}

void TextBMFont::setString(const std::string& text) {
    m_text = text;
    updateLabel();
}

void TextBMFont::updateLabel() {
    if (!m_label) return;
    if (m_label->getString() != m_text) m_label->setString(m_text);
    m_label->setColor(getColor());
    m_label->setOpacity(getOpacity());
    m_label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Node's setter avoids coming back here through onSizeChanged. With a fixed size the text is
    // only centred; no dimensions are passed to wrap it.
    if (m_ignoreSize) Node::setContentSize(m_label->getContentSize());
    m_label->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
}

void TextBMFont::onSizeChanged() { updateLabel(); }
void TextBMFont::onDisplayChanged() { updateLabel(); }

void TextBMFont::draw(Canvas* canvas, const AffineTransform& transform) {
    if (m_label) m_label->visit(canvas, transform);
}

}  // namespace ui
}  // namespace engine
