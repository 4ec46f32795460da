#pragma once

namespace engine {
namespace ui {

// Where a widget picture comes from: a file of the asset pack (or an absolute local path), or a
// sprite-frame name already in the sprite-frame cache.
enum class TextureResType { LOCAL = 0, PLIST = 1 };

// Scroll directions of a scroll view.
enum class ScrollDirection { NONE = 0, VERTICAL = 1, HORIZONTAL = 2, BOTH = 3 };

}  // namespace ui
}  // namespace engine
