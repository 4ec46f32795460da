#include "services/QRVMoreGameButton.h"

#include <new>

#include "engine/base/Log.h"

QRVMoreGameButton* QRVMoreGameButton::create(bool small) {
    auto* button = new (std::nothrow) QRVMoreGameButton(small);
    if (button && button->init()) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

bool QRVMoreGameButton::init() {
    if (!engine::Sprite::init()) return false;
    // Hidden until the more-games component has delivered its pictures.
    setVisible(false);
    return true;
}

void QRVMoreGameButton::setClickCall(const std::function<void(QRVMoreGameButton*)>& callback) {
    m_clickCall = callback;
}

void QRVMoreGameButton::click() {
    if (m_clickCall) m_clickCall(this);
}

void QRVMoreGameButton::showButton(engine::Node* parent, bool raised) {
    if (!parent || getParent()) return;
    const engine::Size size = m_bSmall ? m_smallButtonSize : m_buttonSize;
    const engine::Size area = parent->getContentSize();
    const float margin = raised ? 20.f : 0.f;
    setPosition(area.width - size.width / 2.f, size.height / 2.f + margin);
    parent->addChild(this, 9999);
}

void QRVMoreGameButton::showMoreGames() {
    // The more-games component is reached through its manager once that bridge is built.
    engine::log("QRVMoreGameButton: more games requested (animation type 2)");
}
