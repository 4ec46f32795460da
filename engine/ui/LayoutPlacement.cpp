/*
 * Computes window points from positions written in a layout, using a snapshot of the window taken
 * at construction, so a later resize needs a new object.
 */
#include "engine/ui/LayoutPlacement.h"

#include "engine/scene/Director.h"

namespace engine {
namespace ui {

LayoutPlacement::LayoutPlacement(const Size& winSize, const Rect& visible, const Size& designSize)
    // The same centring as the screen adapter's offset, so both land on the same points.
    : m_designOrigin((winSize.width - designSize.width) / 2.f, (winSize.height - designSize.height) / 2.f),
      m_visible(visible) {}

LayoutPlacement LayoutPlacement::current(const Size& designSize) {
    Director* director = Director::getInstance();
    return LayoutPlacement(director->getWinSize(), Rect(director->getVisibleOrigin(), director->getVisibleSize()),
                           designSize);
}

Vec2 LayoutPlacement::windowPoint(const Vec2& position, AlignX x, AlignY y) const {
    // Both axes start centred and an aligned one is then overwritten. With a visible area from x
    // 20 to 1000, x 30 gives 50 for Left and 970 for Right.
    Vec2 p = m_designOrigin + position;
    if (x == AlignX::Left) p.x = m_visible.getMinX() + position.x;
    else if (x == AlignX::Right) p.x = m_visible.getMaxX() - position.x;
    if (y == AlignY::Bottom) p.y = m_visible.getMinY() + position.y;
    else if (y == AlignY::Top) p.y = m_visible.getMaxY() - position.y;
    return p;
}

}  // namespace ui
}  // namespace engine
