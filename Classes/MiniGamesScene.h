#pragma once

namespace engine {
class Scene;
}

// The mini-game chooser.
class MiniGamesScene {
public:
    // A new scene holding a chooser; pushed over the running scene and popped by its back button.
    static engine::Scene* createScene();
};
