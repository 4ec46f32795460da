/*
 * Tests a touch against a node's content box.
 */
#include "libs/TouchUtils.h"

#include "engine/events/Touch.h"
#include "engine/scene/Node.h"

bool TouchUtils::checkTouchInNode(engine::Touch* touch, engine::Node* node) {
    if (!touch || !node) return false;
    // Local coordinates keep the box test valid for a moved or scaled node.
    const engine::Vec2 p = node->convertToNodeSpace(touch->getLocation());
    const engine::Size& s = node->getContentSize();
    return engine::Rect(0.f, 0.f, s.width, s.height).containsPoint(p);
}
