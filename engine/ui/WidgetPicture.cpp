/*
 * Resolves a name to a sprite frame and paints that frame stretched over a rectangle. Both
 * sources, a whole image or a cached sprite frame, end up as one frame, so sizing and drawing need
 * no knowledge of the type. While no frame is held, the size is zero and drawing does nothing.
 */
#include "engine/ui/WidgetPicture.h"

#include <mutex>
#include <set>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace ui {

namespace {

// One line per missing picture for the life of the process: layouts are loaded again and again.
void logMissingOnce(const std::string& name, TextureResType type) {
    static std::mutex mutex;
    static std::set<std::pair<int, std::string>> logged;
    std::lock_guard<std::mutex> lock(mutex);
    // The key is type plus name, so one name missing both as a picture and as a sprite frame is
    // logged twice, once for each.
    if (!logged.insert({static_cast<int>(type), name}).second) return;
    engine::log("Widget: %s \"%s\" not found; nothing is drawn for it",
                type == TextureResType::PLIST ? "sprite frame" : "picture", name.c_str());
}

}  // namespace

bool WidgetPicture::load(const std::string& name, TextureResType type) {
    // Name and type are stored before the lookup, so they still tell what was asked for when it
    // fails.
    m_name = name;
    m_type = type;
    m_frame.reset();
    if (name.empty()) return false;
    if (type == TextureResType::PLIST) {
        m_frame.reset(SpriteFrameCache::getInstance()->findSpriteFrame(name));
    } else if (Texture2D* texture = TextureCache::getInstance()->addImage(name)) {
        const Size s = texture->getContentSize();
        m_frame.reset(SpriteFrame::createWithTexture(texture, Rect(0.f, 0.f, s.width, s.height)));
    }
    if (!m_frame) logMissingOnce(name, type);
    return static_cast<bool>(m_frame);
}

void WidgetPicture::clear() {
    m_frame.reset();
    m_name.clear();
    m_type = TextureResType::LOCAL;
}

Size WidgetPicture::getSize() const {
    if (!m_frame) return Size::ZERO;
    const Size& original = m_frame->getOriginalSize();
    // A frame without a positive original size falls back to its own rectangle.
    if (original.width > 0.f && original.height > 0.f) return original;
    return m_frame->getRect().size;
}

void WidgetPicture::draw(Canvas* canvas, const Rect& dest, const AffineTransform& transform, const Color4B& color,
                         bool flipX, bool flipY) const {
    if (!m_frame || !canvas || !m_frame->getTexture()) return;
    const Size whole = getSize();
    if (whole.width <= 0.f || whole.height <= 0.f || dest.size.width == 0.f || dest.size.height == 0.f) return;
    // A trimmed frame covers only part of the whole picture, placed by its offset from the centre.
    const Rect& rect = m_frame->getRect();
    const Vec2& offset = m_frame->getOffset();
    const float sx = dest.size.width / whole.width;
    const float sy = dest.size.height / whole.height;
    float x = (whole.width - rect.size.width) * 0.5f + offset.x;
    const float y = (whole.height - rect.size.height) * 0.5f + offset.y;
    // Mirroring moves a trimmed part to the other side. With whole width 100, part width 40 and
    // offset 10, x is 30 + 10 = 40, and flipped 100 - 40 - 40 = 20.
    if (flipX) x = whole.width - x - rect.size.width;
    const Rect part(dest.origin.x + x * sx, dest.origin.y + y * sy, rect.size.width * sx, rect.size.height * sy);
    canvas->drawTexture(m_frame->getTexture(), rect, m_frame->isRotated(), part, transform, color,
                        BlendFunc::ALPHA_PREMULTIPLIED, flipX, flipY);
}

}  // namespace ui
}  // namespace engine
