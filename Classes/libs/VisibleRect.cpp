/*
 * Derives edge, corner and centre points from the director's visible origin and size. Each
 * accessor calls lazyInit() before reading the shared rectangle, so results follow a change of the
 * view.
 */
#include "libs/VisibleRect.h"

#include "engine/scene/Director.h"

using engine::Rect;
using engine::Vec2;

// Holds what the last accessor call read; code that reads it directly does not refresh it.
Rect VisibleRect::s_visibleRect;

// Despite its name it has no "already done" check and overwrites the rectangle on each call.
void VisibleRect::lazyInit() {
    engine::Director* director = engine::Director::getInstance();
    s_visibleRect = Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

Rect VisibleRect::getVisibleRect() {
    lazyInit();
    return s_visibleRect;
}

Vec2 VisibleRect::left() {
    lazyInit();
    // With origin (0, 80) and size 640 x 960 this is (0, 560); the origin must be added because it
    // need not be zero.
    return Vec2(s_visibleRect.getMinX(), s_visibleRect.getMinY() + s_visibleRect.size.height / 2.f);
}

Vec2 VisibleRect::right() {
    lazyInit();
    return Vec2(s_visibleRect.getMaxX(), s_visibleRect.getMinY() + s_visibleRect.size.height / 2.f);
}

Vec2 VisibleRect::top() {
    lazyInit();
    return Vec2(s_visibleRect.getMinX() + s_visibleRect.size.width / 2.f, s_visibleRect.getMaxY());
}

Vec2 VisibleRect::bottom() {
    lazyInit();
    return Vec2(s_visibleRect.getMinX() + s_visibleRect.size.width / 2.f, s_visibleRect.getMinY());
}

Vec2 VisibleRect::center() {
    lazyInit();
    return Vec2(s_visibleRect.getMinX() + s_visibleRect.size.width / 2.f,
                s_visibleRect.getMinY() + s_visibleRect.size.height / 2.f);
}

Vec2 VisibleRect::leftTop() {
    lazyInit();
    return Vec2(s_visibleRect.getMinX(), s_visibleRect.getMaxY());
}

Vec2 VisibleRect::rightTop() {
    lazyInit();
    return Vec2(s_visibleRect.getMaxX(), s_visibleRect.getMaxY());
}

Vec2 VisibleRect::leftBottom() {
    lazyInit();
    return s_visibleRect.origin;
}

Vec2 VisibleRect::rightBottom() {
    lazyInit();
    return Vec2(s_visibleRect.getMaxX(), s_visibleRect.getMinY());
}

engine::Size VisibleRect::visibleSize() {
    lazyInit();
    return s_visibleRect.size;
}
