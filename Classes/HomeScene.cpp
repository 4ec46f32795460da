/*
 * Builds the start screen as one named layer in a new scene; createScene() gives null if either
 * part can't be made.
 */
#include "HomeScene.h"

HomeScene* HomeScene::create() { return engine::createWithInit<HomeScene>(); }

bool HomeScene::init() {
    if (!engine::Layer::init()) return false;
    setName("HomeScene");
    return true;
}

engine::Scene* HomeScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    HomeScene* layer = HomeScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}
