/*
 * Finds the item picker in a scene's layout by widget name, trims it to the wanted number of items
 * and gives the item buttons their pictures, passing over whatever the layout lacks.
 */
#include "levels/ItemPicker.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"
#include "libs/QZWidgetLayer.h"

namespace {

// The layouts hold ten item buttons.
constexpr int kLayoutItems = 10;

std::string itemName(int i) {
    return "items_" + std::to_string(i);
}

}  // namespace

ItemPicker ItemPicker::find(namespaceQZ::QZWidgetLayer* layer, int shown, float widthFactor) {
    ItemPicker picker;
    if (!layer) return picker;
    picker.box = layer->findUIChildByName("box_items_abs");
    if (picker.box) picker.box->setVisible(false);
    picker.list = dynamic_cast<engine::ui::ScrollView*>(layer->findUIChildByName("ScrollView"));
    if (!picker.list) return picker;
    // With shown = 7 this hides items_8, items_9 and items_10; from 10 upwards it hides nothing.
    for (int i = shown + 1; i <= kLayoutItems; ++i)
        if (auto* item = engine::ui::Helper::seekWidgetByName(picker.list, itemName(i)))
            item->setVisible(false);
    engine::Size inner = picker.list->getInnerContainerSize();
    // The factor applies to the width the list has now, so calling find twice on one list applies
    // it twice.
    inner.width *= widthFactor;
    picker.list->setInnerContainerSize(inner);
    return picker;
}

std::vector<engine::ui::Button*> ItemPicker::fill(engine::ui::ScrollView* list, int count,
                                                  const std::function<std::string(int)>& picture,
                                                  engine::ui::TextureResType type) {
    std::vector<engine::ui::Button*> buttons;
    if (!list) return buttons;
    for (int i = 1; i <= count; ++i) {
        auto* button =
            dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByName(list, itemName(i)));
        // A missing button leaves no gap in the result: without items_2, buttons[1] is items_3, so
        // index + 1 need not be N.
        if (!button) continue;
        button->loadTextureNormal(picture(i), type);
        buttons.push_back(button);
    }
    return buttons;
}
