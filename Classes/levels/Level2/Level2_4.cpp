#include "levels/Level2/Level2_4.h"

#include <new>

#include "levels/Level2/Level2.h"
#include "levels/Level2/Level2_2.h"

Level2_4* Level2_4::create(Level2_2* level2_2) {
    auto* layer = new (std::nothrow) Level2_4();
    if (!layer) return nullptr;
    if (!layer->init(level2_2)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Level2_4::~Level2_4() = default;

bool Level2_4::init(Level2_2* level2_2) {
    if (!initWithUI(kLayoutFile)) return false;
    m_pLevel2_2 = level2_2;
    return true;
}

void Level2_4::onExit() { CustomLevelLayer::onExit(); }
void Level2_4::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    CustomLevelLayer::uiButtonCallback(sender, type);
}
bool Level2_4::isAllSceneFinish() { return Level2::IsAllGameFinished && isGameFinish(); }
void Level2_4::onToolDown(QZTool* tool, const engine::Vec2& point) { CustomLevelLayer::onToolDown(tool, point); }
void Level2_4::onToolUp(QZTool* tool, const engine::Vec2& point) { CustomLevelLayer::onToolUp(tool, point); }
void Level2_4::onToolEnterRect(QZTool*, const std::string&, const engine::Vec2&) {}
void Level2_4::onToolMoveInRect(QZTool*, const std::string&, const engine::Vec2&) {}
void Level2_4::skip() { CustomLevelLayer::skip(); }
