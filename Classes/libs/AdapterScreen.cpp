/*
 * Fits a fixed design area into the device frame and turns design or edge coordinates into window
 * points. setUpScreenAdapter has to run before design coordinates are used, because it stores the
 * offset that _G_GetPosition adds for BORDER_DESIGN. Nodes are placed through that function,
 * except in setPositionByNode, which works from another node's position.
 */
#include "libs/AdapterScreen.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

using engine::Director;
using engine::Vec2;

AdapterScreen* AdapterScreen::m_pAdapterScreen = nullptr;

AdapterScreen* AdapterScreen::getInstance() {
    if (!m_pAdapterScreen) m_pAdapterScreen = new AdapterScreen();
    return m_pAdapterScreen;
}

void AdapterScreen::setUpScreenAdapter(float width, float height) {
    m_designSize = engine::Size(width, height);
    engine::GLView* view = Director::getInstance()->getOpenGLView();
    if (!view || !(width > 0.f) || !(height > 0.f)) {
        engine::log("AdapterScreen: no view or an empty design size; offset left at (0, 0)");
        m_offset = Vec2::ZERO;
        return;
    }
    const engine::Size frame = view->getFrameSize();
    // The smaller ratio keeps the whole design visible. A 640 x 960 design in a 1536 x 2048 frame
    // gives min(2.4, 2.133), so the resolution becomes 720 x 960 and the offset (40, 0).
    const float scale = std::min(frame.width / width, frame.height / height);
    view->setDesignResolutionSize(frame.width / scale, frame.height / scale, engine::ResolutionPolicy::NO_BORDER);
    const engine::Size win = Director::getInstance()->getWinSize();
    m_offset = Vec2((win.width - width) / 2.f, (win.height - height) / 2.f);
}

void AdapterScreen::setExactPosition(engine::Node* node, float x, float y, const Vec2& anchor, int borderX,
                                     int borderY) {
    if (!node) return;
    const Vec2 p = _G_GetPosition(x, y, borderX, borderY);
    node->setAnchorPoint(anchor);
    node->setPosition(p);
}

// Uses both anchors so that the gap lies between the edges. On the left, a reference at x 300 with
// width 100, a node of width 40, centred anchors and distance 10 give 300 - 50 - 20 - 10 = 220.
// Both nodes need the same parent space, and scale is not counted.
Vec2 AdapterScreen::setPositionByNode(engine::Node* node, engine::Node* reference, float distance, int type) {
    if (!node || !reference) return Vec2::ZERO;
    const Vec2 r = reference->getPosition();
    const Vec2 ra = reference->getAnchorPoint();
    const engine::Size rs = reference->getContentSize();
    const Vec2 na = node->getAnchorPoint();
    const engine::Size ns = node->getContentSize();
    Vec2 p;
    if (type & kRelativeLocationLeft)
        p = Vec2(r.x - ra.x * rs.width - (1.f - na.x) * ns.width - distance, r.y);
    else if (type & kRelativeLocationTop)
        p = Vec2(r.x, r.y + (1.f - ra.y) * rs.height + na.y * ns.height + distance);
    else if (type & kRelativeLocationRight)
        p = Vec2(r.x + (1.f - ra.x) * rs.width + na.x * ns.width + distance, r.y);
    else if (type & kRelativeLocationBottom)
        p = Vec2(r.x, r.y - ra.y * rs.height - (1.f - na.y) * ns.height - distance);
    node->setPosition(p);
    return p;
}

Vec2 AdapterScreen::getCenterFromNode(engine::Node* node, int dx, int dy) { return _G_GetCenterOfNode(node, dx, dy); }

Vec2 _G_GetPosition(float x, float y, int borderX, int borderY) {
    Director* director = Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    const Vec2 offset = AdapterScreen::getInstance()->m_offset;
    // The axes are chosen separately, so one call can mix origins. With a visible width of 720
    // from origin 0, BORDER_RIGHT turns x 20 into 700.
    if (borderX & BORDER_DESIGN)
        x = x + offset.x;
    else if (borderX & BORDER_LEFT)
        x = origin.x + x;
    else if (borderX & BORDER_RIGHT)
        x = origin.x + visible.width - x;
    if (borderY & BORDER_DESIGN)
        y = y + offset.y;
    else if (borderY & BORDER_BOTTOM)
        y = origin.y + y;
    else if (borderY & BORDER_TOP)
        y = origin.y + visible.height - y;
    return Vec2(x, y);
}

void _G_SetPosition(engine::Node* node, float x, float y, int borderX, int borderY) {
    if (node) node->setPosition(_G_GetPosition(x, y, borderX, borderY));
}

Vec2 _G_GetCenterOfNode(engine::Node* node, int dx, int dy) {
    if (!node) return Vec2::ZERO;
    const engine::Size s = node->getContentSize();
    return Vec2(s.width / 2.f + static_cast<float>(dx), s.height / 2.f + static_cast<float>(dy));
}
