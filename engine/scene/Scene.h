#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a node tree that the director runs. Content size is the window size; anchor
// (0.5, 0.5), ignored for position, so the scene sits at the origin by its lower-left corner.
class Scene : public Node {
public:
    static Scene* create();
    Scene() = default;
    bool init() override;
};

}  // namespace engine
