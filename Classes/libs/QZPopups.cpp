#include "libs/QZPopups.h"

#include "libs/UiSound.h"

namespace namespaceQZ {

QZPopups* QZPopups::create(const std::string& file, const Callback& callback) {
    return engine::createWithInit<QZPopups>(file, callback);
}

bool QZPopups::init(const std::string& file, const Callback& callback) {
    if (!initWithFC(file, DEFAULT_COLOR)) return false;
    m_callback = callback;
    return true;
}

void QZPopups::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    // The callback may change scenes or remove this pop-up; both stay alive until we are done.
    engine::RefPtr<QZPopups> self(this);
    engine::RefPtr<engine::ui::Widget> widget(dynamic_cast<engine::ui::Widget*>(sender));
    playEffect("Sounds/Public/button.mp3");
    if (widget && m_callback) {
        Callback callback = m_callback;
        callback(widget.get());
    }
    closeCoverLayer(this);
}

}  // namespace namespaceQZ
