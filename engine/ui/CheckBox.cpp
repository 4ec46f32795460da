/*
 * Toggles a selected flag on each releaseUpEvent and draws a box picture with a mark over it while
 * selected. The loaders fill five pictures, and those for the plain box and the mark also refit
 * the widget's size. draw chooses among them from the current state flags, so a state change needs
 * no reload.
 */
#include "engine/ui/CheckBox.h"

#include "engine/render/Canvas.h"

namespace engine {
namespace ui {

CheckBox* CheckBox::create() { return finishCreate(new (std::nothrow) CheckBox()); }

CheckBox* CheckBox::create(const std::string& box, const std::string& cross, TextureResType type) {
    CheckBox* c = create();
    if (!c) return nullptr;
    c->loadTextureBackGround(box, type);
    c->loadTextureFrontCross(cross, type);
    return c;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

CheckBox::~CheckBox() = default;

void CheckBox::loadTextureBackGround(const std::string& name, TextureResType type) {
    m_box.load(name, type);
    adaptSize();
}

void CheckBox::loadTextureBackGroundSelected(const std::string& name, TextureResType type) {
    m_boxSelected.load(name, type);
}

void CheckBox::loadTextureBackGroundDisabled(const std::string& name, TextureResType type) {
    m_boxDisabled.load(name, type);
}

void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type) {
    m_cross.load(name, type);
    adaptSize();
}

void CheckBox::loadTextureFrontCrossDisabled(const std::string& name, TextureResType type) {
    m_crossDisabled.load(name, type);
}

// The box decides the size and the mark counts only while the box is empty, so either may be
// loaded first. With m_ignoreSize off the current size stays.
void CheckBox::adaptSize() {
    if (!m_ignoreSize) return;
    if (!m_box.empty()) Widget::setContentSize(m_box.getSize());
    else if (!m_cross.empty()) Widget::setContentSize(m_cross.getSize());
}

void CheckBox::setSelected(bool selected) { m_selected = selected; }

void CheckBox::addEventListener(const ccCheckBoxCallback& callback) { m_eventCallback = callback; }

void CheckBox::releaseUpEvent() {
    // A callback may drop the last outside reference; this one keeps the members valid until the
    // method returns.
    RefPtr<CheckBox> keep(this);
    Widget::releaseUpEvent();
    m_selected = !m_selected;
    // Runs a copy, so a callback that replaces m_eventCallback does not destroy the function being
    // run. The flag is already flipped, so isSelected() agrees with the event.
    if (ccCheckBoxCallback cb = m_eventCallback) cb(this, m_selected ? EventType::SELECTED : EventType::UNSELECTED);
}

void CheckBox::draw(Canvas* canvas, const AffineTransform& transform) {
    const Size& size = getContentSize();
    const Rect dest(0.f, 0.f, size.width, size.height);
    const Color3B& c = getColor();
    const Color4B tint(c.r, c.g, c.b, getOpacity());
    const bool disabledLook = !m_enabled || !m_bright;
    const WidgetPicture* box = &m_box;
    // The disabled look wins over the highlight; without a disabled picture the highlight test
    // still applies, then m_box.
    if (disabledLook && !m_boxDisabled.empty()) box = &m_boxDisabled;
    else if (m_highlighted && !m_boxSelected.empty()) box = &m_boxSelected;
    box->draw(canvas, dest, transform, tint);
    if (m_selected) {
        const WidgetPicture& cross = disabledLook && !m_crossDisabled.empty() ? m_crossDisabled : m_cross;
        cross.draw(canvas, dest, transform, tint);
    }
}

}  // namespace ui
}  // namespace engine
