#pragma once

#include <string>

#include "engine/render/Label.h"

namespace engine {

// A bitmap-font label, centred by default: the older name for Label::createWithBMFont.
class LabelBMFont : public Label {
public:
    // Null (logged) when the ".fnt" is missing or malformed. `width` > 0 wraps lines.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0.f,
                               TextHAlignment alignment = TextHAlignment::CENTER);

    void setFntFile(const std::string& fntFile) { setBMFontFilePath(fntFile); }
    const std::string& getFntFile() const { return getBMFontFilePath(); }

protected:
    LabelBMFont() = default;
};

}  // namespace engine
