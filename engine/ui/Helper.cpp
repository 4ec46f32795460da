#include "engine/ui/Helper.h"

#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    // Node's own child list: for a scroll view that is its inner container, a widget too.
    for (Node* child : root->Node::getChildren()) {
        if (Widget* w = dynamic_cast<Widget*>(child)) {
            if (Widget* found = seekWidgetByName(w, name)) return found;
        }
    }
    return nullptr;
}

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (Node* child : root->Node::getChildren()) {
        if (Widget* w = dynamic_cast<Widget*>(child)) {
            if (Widget* found = seekWidgetByTag(w, tag)) return found;
        }
    }
    return nullptr;
}

}  // namespace ui
}  // namespace engine
