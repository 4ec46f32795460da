/*
 * Turns a layout file into a live screen: initWidget loads the widget tree, places it in the UI
 * sub-layer and walks it to attach listeners. The listeners forward to the two pure virtual
 * callbacks, so a derived screen handles input there without registering anything itself. The
 * background is independent of the layout and can be set before or after it.
 */
#include "libs/QZWidgetLayer.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "libs/AdapterScreen.h"

using engine::ui::CheckBox;
using engine::ui::Widget;

namespace namespaceQZ {

bool QZWidgetLayer::init() { return CFLayer::init(); }

bool QZWidgetLayer::initAsync() { return QZWidgetLayer::init(); }

bool QZWidgetLayer::initWithFile(const std::string& file) {
    // The qualified call bypasses virtual dispatch, so a derived init() does not run here.
    if (!QZWidgetLayer::init()) return false;
    return initWidget(file);
}

bool QZWidgetLayer::initWidget(const std::string& file) {
    if (file.empty()) return false;
    Widget* root = engine::ui::LayoutReader::widgetFromJsonFile(file);
    if (!root) {
        engine::log("QZWidgetLayer: layout %s could not be loaded", file.c_str());
        return false;
    }
    m_pRootWidget = root;
    addToUILayer(root, 0, 0);
    addAllUIEvents(root);
    return true;
}

void QZWidgetLayer::addAllUIEvents(Widget* widget) {
    if (!widget) return;
    for (engine::Node* node : widget->getChildren()) {
        auto* child = dynamic_cast<Widget*>(node);
        // A child that is not a widget is skipped together with its whole subtree.
        if (!child) continue;
        const std::string description = child->getDescription();
        if (description == "Button") {
            child->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
                // The screen may remove itself from inside its own callback.
                engine::RefPtr<QZWidgetLayer> self(this);
                uiButtonCallback(sender, type);
            });
        } else if (description == "CheckBox") {
            // The description is only text; the cast confirms the type that has this listener.
            if (auto* box = dynamic_cast<CheckBox*>(child)) {
                box->addEventListener([this](engine::Ref* sender, CheckBox::EventType type) {
                    engine::RefPtr<QZWidgetLayer> self(this);
                    uiCheckboxCallback(sender, type);
                });
            }
        }
        // Runs for buttons and check boxes too, so controls nested inside them are bound. Calling
        // this twice on one tree repeats the binding.
        addAllUIEvents(child);
    }
}

void QZWidgetLayer::setBackground(const std::string& file) {
    if (m_pBackground) {
        // The existing sprite keeps its position and its place in the sub-layer.
        m_pBackground->setTexture(file);
        return;
    }
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) {
        engine::log("QZWidgetLayer: background %s could not be made", file.c_str());
        return;
    }
    m_pBackground = sprite;
    engine::Size design = AdapterScreen::getInstance()->m_designSize;
    // Before the adapter is set up the design area is the 640 x 960 default.
    if (!(design.width > 0.f && design.height > 0.f)) design = engine::Size(640.f, 960.f);
    // With the default area the centre is (320, 480).
    _G_SetPosition(sprite, design.width / 2.f, design.height / 2.f, BORDER_DESIGN, BORDER_DESIGN);
    addToBgLayer(sprite, 0, 0);
}

Widget* QZWidgetLayer::findUIChildByName(const std::string& name) {
    if (!m_pRootWidget) return nullptr;
    return engine::ui::Helper::seekWidgetByName(m_pRootWidget, name);
}

}  // namespace namespaceQZ
