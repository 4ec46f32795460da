#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {

class Label;

namespace ui {

// A push button: normal, pressed and disabled pictures (files or frame names) and an optional
// title. Touch-enabled from creation; swallows the touches that hit it. Without a pressed
// picture the normal one is shown enlarged by the zoom scale while pressed; without a disabled
// picture the normal one is shown while disabled.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);
    ~Button() override;

    std::string getDescription() const override { return "Button"; }

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const WidgetPicture& getNormalPicture() const { return m_normal; }
    const WidgetPicture& getPressedPicture() const { return m_pressed; }
    const WidgetPicture& getDisabledPicture() const { return m_disabled; }
    // The picture shown now (normal, pressed or disabled look).
    const WidgetPicture& getShownPicture() const;

    // Title drawn centred over the picture.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return m_titleText; }
    void setTitleFontName(const std::string& font);
    const std::string& getTitleFontName() const { return m_titleFont; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return m_titleFontSize; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return m_titleColor; }
    // The title's label, or null while there is no title.
    Label* getTitleRenderer() const { return m_title; }

    // Scale of the normal picture while pressed when no pressed picture is given.
    void setZoomScale(float scale) { m_zoomScale = scale; }
    float getZoomScale() const { return m_zoomScale; }

    void draw(Canvas* canvas, const AffineTransform& transform) override;

protected:
    Button() = default;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    void onDisplayChanged() override;

private:
    void adaptSize();
    void updateTitle();

    WidgetPicture m_normal;
    WidgetPicture m_pressed;
    WidgetPicture m_disabled;
    std::string m_titleText;
    std::string m_titleFont;
    float m_titleFontSize = 14.f;
    Color3B m_titleColor = Color3B::WHITE;
    float m_zoomScale = 0.1f;
    Label* m_title = nullptr;  // retained; drawn by this button, not a child
};

}  // namespace ui
}  // namespace engine
