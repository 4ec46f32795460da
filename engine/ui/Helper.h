#pragma once

#include <string>

namespace engine {
namespace ui {

class Widget;

class Helper {
public:
    // Depth-first search by name through widgets, the root included; non-widget children are
    // not searched. Null when nothing has that name or the root is null.
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekWidgetByTag(Widget* root, int tag);
};

}  // namespace ui
}  // namespace engine
