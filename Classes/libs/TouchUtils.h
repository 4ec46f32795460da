#pragma once

namespace engine {
class Node;
class Touch;
}  // namespace engine

class TouchUtils {
public:
    // Whether the touch, in the node's local space, lies in (0, 0, content size), edges included.
    static bool checkTouchInNode(engine::Touch* touch, engine::Node* node);
};
