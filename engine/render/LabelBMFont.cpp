/*
 * Builds an autoreleased label from a bitmap font, cutting the wrap width to whole pixels, so 0.9
 * becomes 0 and does not wrap.
 */
#include "engine/render/LabelBMFont.h"

namespace engine {

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    auto* label = new (std::nothrow) LabelBMFont();
    if (label && label->initWithBMFont(fntFile, text, alignment, static_cast<int>(width))) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

}  // namespace engine
