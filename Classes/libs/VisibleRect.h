#pragma once

#include "engine/base/Geometry.h"

// Points of the view's visible rectangle; every call re-reads the view first.
class VisibleRect {
public:
    static engine::Rect getVisibleRect();
    static engine::Vec2 left();
    static engine::Vec2 right();
    static engine::Vec2 top();
    static engine::Vec2 bottom();
    static engine::Vec2 center();
    static engine::Vec2 leftTop();
    static engine::Vec2 rightTop();
    static engine::Vec2 leftBottom();
    static engine::Vec2 rightBottom();
    static engine::Size visibleSize();

    static engine::Rect s_visibleRect;

private:
    static void lazyInit();
};
