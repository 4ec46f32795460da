#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Label;

namespace ui {

// Text drawn with a bitmap font (".fnt"). Its content size follows the text.
class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;
    ~TextBMFont() override;

    std::string getDescription() const override { return "TextBMFont"; }

    // A missing or damaged font logs and draws nothing; the text is kept.
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return m_fntFile; }
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    Label* getVirtualRenderer() const { return m_label; }
    void draw(Canvas* canvas, const AffineTransform& transform) override;

protected:
    TextBMFont() = default;
    void onSizeChanged() override;
    void onDisplayChanged() override;

private:
    void updateLabel();

    std::string m_text;
    std::string m_fntFile;
    Label* m_label = nullptr;  // retained; null without a font
};

}  // namespace ui
}  // namespace engine
