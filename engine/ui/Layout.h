#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {
namespace ui {

// A panel: a widget that holds other widgets (and plain nodes), with an optional background
// colour or image and optional clipping of its children to its content rectangle. Not
// touch-enabled by default, so touches pass through it to what lies below.
class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE = 0, SOLID = 1 };

    static Layout* create();
    bool init() override;
    ~Layout() override;

    std::string getDescription() const override { return "Layout"; }

    void setBackGroundColorType(BackGroundColorType type) { m_colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return m_colorType; }
    // Sets the colour and turns the solid background on.
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return m_bgColor; }
    void setBackGroundColorOpacity(std::uint8_t opacity) { m_bgOpacity = opacity; }
    std::uint8_t getBackGroundColorOpacity() const { return m_bgOpacity; }
    // Stretched over the content rectangle; an empty name removes it.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void removeBackGroundImage();
    const WidgetPicture& getBackGroundImage() const { return m_bgImage; }

    // Children are drawn, and touched, only inside the content rectangle (its box on screen when
    // rotated).
    void setClippingEnabled(bool enabled) { m_clipping = enabled; }
    bool isClippingEnabled() const override { return m_clipping; }

    void visit(Canvas* canvas, const AffineTransform& parentTransform) override;
    void draw(Canvas* canvas, const AffineTransform& transform) override;

protected:
    Layout() = default;

    BackGroundColorType m_colorType = BackGroundColorType::NONE;
    Color3B m_bgColor = Color3B::WHITE;
    std::uint8_t m_bgOpacity = 255;
    WidgetPicture m_bgImage;
    bool m_clipping = false;
};

}  // namespace ui
}  // namespace engine
