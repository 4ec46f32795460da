#include "levels/LevelGroupEntry.h"

#include "engine/events/NotificationCenter.h"
#include "engine/skeleton/Armature.h"

void LevelGroupEntry::onEnter() {
    CustomLevelLayer::onEnter();
    m_bShowCrossAds = true;
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* sender) { allGameEnd(sender); }, kAllGameEnd);
}

void LevelGroupEntry::onExit() {
    engine::NotificationCenter::getInstance()->removeObserver(this, kAllGameEnd);
    CustomLevelLayer::onExit();
}

void LevelGroupEntry::allGameEnd(engine::Ref* /*sender*/) {
    backToMapScene1();
}

void LevelGroupEntry::playBody(const std::string& movement, int loop) {
    if (m_pBody) m_pBody->getAnimation()->play(movement, -1, loop);
}
