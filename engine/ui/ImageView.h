#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {
namespace ui {

// A picture: a file of the asset pack, an absolute local path (photos) or a frame name.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    ~ImageView() override;

    std::string getDescription() const override { return "ImageView"; }

    // A missing picture logs and leaves the view empty (its size stays).
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const WidgetPicture& getPicture() const { return m_picture; }

    void setFlippedX(bool flipped) { m_flipX = flipped; }
    bool isFlippedX() const { return m_flipX; }
    void setFlippedY(bool flipped) { m_flipY = flipped; }
    bool isFlippedY() const { return m_flipY; }

    void draw(Canvas* canvas, const AffineTransform& transform) override;

protected:
    ImageView() = default;

private:
    WidgetPicture m_picture;
    bool m_flipX = false;
    bool m_flipY = false;
};

}  // namespace ui
}  // namespace engine
