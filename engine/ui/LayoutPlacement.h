#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/LayoutFormat.h"

namespace engine {
namespace ui {

// Where a layout goes on a screen of any shape. The root is laid over the design area, a
// rectangle of the layout's design size centred in the window (where the game's screen adapter
// puts its pictures), so a widget at design point p stands where a picture at p stands. A child
// of the root with an "align" counts that axis from an edge of the visible area instead: x from
// the left edge or inward from the right one, y down from the top edge or up from the bottom one.
// Points are the window's (a layout's root goes into a full-screen layer at the origin).
class LayoutPlacement {
public:
    LayoutPlacement(const Size& winSize, const Rect& visible, const Size& designSize);
    // From the director's window and visible area as they are now.
    static LayoutPlacement current(const Size& designSize);

    // The root's position: its file position counted from the design area's origin.
    Vec2 rootPosition(const Vec2& position) const { return m_designOrigin + position; }
    // Where a file position with that alignment lies in the window; a Center axis counts from
    // the design area's origin.
    Vec2 windowPoint(const Vec2& position, AlignX x, AlignY y) const;

private:
    Vec2 m_designOrigin;  // the design area's bottom-left corner
    Rect m_visible;
};

}  // namespace ui
}  // namespace engine
