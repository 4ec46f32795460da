#pragma once

namespace engine {
class Scene;
}

// The map of the treatments.
class MapScene {
public:
    // A new scene holding the map.
    static engine::Scene* createScene();
    // Map position (from 1) of the treatment just completed for the first time; 0: none.
    static int s_whichLevelCompleted;
};
