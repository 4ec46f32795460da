#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Label;

namespace ui {

// A line (or lines) of UTF-8 text drawn through the TrueType label. Its content size follows
// the text unless a size was set from outside (ignoreContentAdaptWithSize(false)).
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    ~Text() override;

    std::string getDescription() const override { return "Text"; }

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    // A ".ttf" file; empty or missing falls back to the engine's default font.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_fontName; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_textColor; }

    // The label that draws the text (drawn by this widget, not a child).
    Label* getVirtualRenderer() const { return m_label; }
    void draw(Canvas* canvas, const AffineTransform& transform) override;

protected:
    Text() = default;
    void onSizeChanged() override;
    void onDisplayChanged() override;

private:
    void updateLabel();

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 20.f;
    Color4B m_textColor = Color4B::WHITE;
    Label* m_label = nullptr;  // retained
};

}  // namespace ui
}  // namespace engine
