#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-window node that groups a screen's content. Same defaults as a scene: window-sized
// content, anchor (0.5, 0.5) ignored for position.
class Layer : public Node {
public:
    static Layer* create();
    Layer() = default;
    bool init() override;
};

}  // namespace engine
