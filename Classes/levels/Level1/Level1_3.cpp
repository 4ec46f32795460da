#include "levels/Level1/Level1_3.h"

#include <new>

#include "levels/Level1/Level1.h"

Level1_3* Level1_3::create() {
    auto* layer = new (std::nothrow) Level1_3();
    if (!layer) return nullptr;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Level1_3::~Level1_3() = default;

bool Level1_3::init() {
    return initWithUI(kLayoutFile);
}

void Level1_3::onToolDown(QZTool* tool, const engine::Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
}
void Level1_3::onToolUp(QZTool* tool, const engine::Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
}
void Level1_3::onToolEnterRect(QZTool*, const std::string&, const engine::Vec2&) {}
void Level1_3::onToolMoveInRect(QZTool*, const std::string&, const engine::Vec2&) {}

void Level1_3::skip() {
    CustomLevelLayer::skip();
    if (!isGameFinish()) Level1::IsAllGameFinished = false;
}
