#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

// The start screen. For now a plain layer in a plain scene; the screen itself is built with
// the front-end scenes.
class HomeScene : public engine::Layer {
public:
    static HomeScene* create();
    // A new scene holding a HomeScene layer (named "HomeScene").
    static engine::Scene* createScene();
    bool init() override;
};
