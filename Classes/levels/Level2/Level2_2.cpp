#include "levels/Level2/Level2_2.h"

#include <new>

#include "levels/Level2/Level2.h"

Level2_2* Level2_2::create() {
    auto* layer = new (std::nothrow) Level2_2();
    if (!layer) return nullptr;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Level2_2::~Level2_2() = default;

bool Level2_2::init() {
    return initWithUI(kLayoutFile);
}

void Level2_2::onToolDown(QZTool* tool, const engine::Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
}

void Level2_2::onToolUp(QZTool* tool, const engine::Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
}

void Level2_2::onToolEnterRect(QZTool*, const std::string&, const engine::Vec2&) {}
void Level2_2::onToolMoveInRect(QZTool*, const std::string&, const engine::Vec2&) {}

void Level2_2::skip() {
    CustomLevelLayer::skip();
    if (!isGameFinish()) Level2::IsAllGameFinished = false;
}
