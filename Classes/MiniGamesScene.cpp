/*
 * Returns a newly made plain scene and adds nothing to it here.
 */
#include "MiniGamesScene.h"

#include "engine/scene/Scene.h"

engine::Scene* MiniGamesScene::createScene() {
    return engine::Scene::create();
}
