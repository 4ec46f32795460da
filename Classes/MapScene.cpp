#include "MapScene.h"

#include "engine/scene/Scene.h"

int MapScene::s_whichLevelCompleted = 0;

engine::Scene* MapScene::createScene() {
    return engine::Scene::create();
}
