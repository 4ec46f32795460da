#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// Where a coordinate counts from, per axis. Bits are tested in a fixed order and only the
// first set bit of the axis applies: x 1, 2, 4; y 1, 16, 8. No bit: absolute window points.
enum BorderType : int {
    BORDER_DESIGN = 1,   // from the design area's origin (adds the design offset)
    BORDER_LEFT = 2,     // x from the visible left edge
    BORDER_RIGHT = 4,    // x inward from the visible right edge
    BORDER_TOP = 8,      // y downward from the visible top edge
    BORDER_BOTTOM = 16,  // y from the visible bottom edge
};

// Side of the reference node for AdapterScreen::setPositionByNode; bits tested in this order.
enum kRelativeLocationType : int {
    kRelativeLocationLeft = 1,
    kRelativeLocationTop = 2,
    kRelativeLocationRight = 4,
    kRelativeLocationBottom = 8,
};

// Turns the device frame into a design resolution of the frame's aspect ratio that holds the
// whole design area, and remembers where that area lies in the window (the design offset).
class AdapterScreen {
public:
    static AdapterScreen* getInstance();
    virtual ~AdapterScreen() = default;

    // Design size in points (640 x 960 at launch). Sets the view's design resolution with the
    // no-border policy and stores the offset.
    void setUpScreenAdapter(float width, float height);
    // Anchor first, then the position _G_GetPosition gives.
    void setExactPosition(engine::Node* node, float x, float y, const engine::Vec2& anchor, int borderX,
                          int borderY);
    // Places the node `distance` points beside the reference node and answers the position set.
    engine::Vec2 setPositionByNode(engine::Node* node, engine::Node* reference, float distance, int type);
    engine::Vec2 getCenterFromNode(engine::Node* node, int dx, int dy);

    engine::Vec2 m_offset;
    engine::Size m_designSize;

    // The single instance, made on first use and never destroyed.
    static AdapterScreen* m_pAdapterScreen;

private:
    AdapterScreen() = default;
};

engine::Vec2 _G_GetPosition(float x, float y, int borderX, int borderY);
// Sets the position only; the anchor point is not touched.
void _G_SetPosition(engine::Node* node, float x, float y, int borderX, int borderY);
// Centre of the node's own (unscaled) content box in its local space, shifted by whole points.
engine::Vec2 _G_GetCenterOfNode(engine::Node* node, int dx, int dy);
