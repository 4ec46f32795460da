#pragma once

#include <functional>
#include <string>

#include "libs/CoverLayer.h"

namespace namespaceQZ {

// A ready-made pop-up: a cover from a layout whose buttons all close it. A released button
// plays the button sound, then the callback runs with the pressed button (callers tell the
// buttons apart by name), then the cover closes.
class QZPopups : public CoverLayer {
public:
    using Callback = std::function<void(engine::ui::Widget*)>;

    // Null when the layout does not load. The callback may be empty.
    static QZPopups* create(const std::string& file, const Callback& callback);

    QZPopups() = default;

    using CoverLayer::init;
    virtual bool init(const std::string& file, const Callback& callback);

    // Acts on the ended event only.
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

protected:
    Callback m_callback;
};

}  // namespace namespaceQZ
