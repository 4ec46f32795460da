#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"

namespace engine {
namespace ui {
class ScrollView;
class Widget;
}  // namespace ui
}  // namespace engine

namespace namespaceQZ {
class QZWidgetLayer;
}

// The item picker of the closing scenes' layouts: the box "box_items_abs" around a "ScrollView"
// that holds the buttons "items_1" to "items_10".
struct ItemPicker {
    engine::ui::Widget* box = nullptr;       // borrowed: in the layer's layout; hidden
    engine::ui::ScrollView* list = nullptr;  // borrowed: in the layer's layout

    // Finds the picker in the layer's layout, hides its box, hides every item after the first
    // `shown` and multiplies the list's inner width by `widthFactor`. Either part may be missing.
    static ItemPicker find(namespaceQZ::QZWidgetLayer* layer, int shown, float widthFactor);

    // The first `count` item buttons of `list` show picture(N), N from 1; the buttons found, in
    // order (none without a list).
    static std::vector<engine::ui::Button*> fill(engine::ui::ScrollView* list, int count,
                                                 const std::function<std::string(int)>& picture,
                                                 engine::ui::TextureResType type);
};
