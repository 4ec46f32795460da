#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/UITypes.h"

namespace engine {

class Canvas;

namespace ui {

// One picture of a widget: a whole image file (through the texture cache; an absolute local path
// works too) or a cached sprite frame. A missing picture is logged once per name and draws
// nothing; the widget keeps working.
class WidgetPicture {
public:
    // Replaces the picture; false when it cannot be found (the picture is then empty).
    bool load(const std::string& name, TextureResType type);
    void clear();
    bool empty() const { return !m_frame; }
    const std::string& getName() const { return m_name; }
    TextureResType getResType() const { return m_type; }
    SpriteFrame* getFrame() const { return m_frame.get(); }
    // The untrimmed picture size in points (zero when empty).
    Size getSize() const;
    // Draws the whole picture stretched over `dest` (node space); `color` tints, its alpha is the
    // opacity.
    void draw(Canvas* canvas, const Rect& dest, const AffineTransform& transform, const Color4B& color,
              bool flipX = false, bool flipY = false) const;

private:
    RefPtr<SpriteFrame> m_frame;
    std::string m_name;
    TextureResType m_type = TextureResType::LOCAL;
};

}  // namespace ui
}  // namespace engine
