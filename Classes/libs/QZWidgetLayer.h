#pragma once

#include <string>

#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"
#include "libs/CFLayer.h"

namespace engine {
class Sprite;
}

namespace namespaceQZ {

// A screen whose UI comes from a layout file. Every button and check box of the layout
// reports to uiButtonCallback / uiCheckboxCallback of the most derived screen.
class QZWidgetLayer : public CFLayer {
public:
    bool init() override;
    // This class's own init (never an override of it).
    virtual bool initAsync();
    // This class's own init, then the layout; false if either fails.
    virtual bool initWithFile(const std::string& file);
    virtual void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) = 0;
    virtual void uiCheckboxCallback(engine::Ref* sender, engine::ui::CheckBox::EventType type) = 0;

    // Loads the layout into the UI sub-layer (z 0, tag 0) and binds its widgets.
    bool initWidget(const std::string& file);
    // Binds the descendants of `widget` (not the widget itself).
    void addAllUIEvents(engine::ui::Widget* widget);
    // First call: a sprite at the centre of the design area in the background sub-layer;
    // later calls only change its picture.
    void setBackground(const std::string& file);
    // Depth first from the root widget (the root included); null without a layout.
    engine::ui::Widget* findUIChildByName(const std::string& name);

protected:
    engine::ui::Widget* m_pRootWidget = nullptr;  // child of the UI sub-layer
    engine::Sprite* m_pBackground = nullptr;      // child of the background sub-layer
};

}  // namespace namespaceQZ
