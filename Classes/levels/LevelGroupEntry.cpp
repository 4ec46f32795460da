/*
 * Ends a group of scenes on a posted notice and offers body helpers to the group's levels. The
 * observer lives from onEnter to onExit, and its notice leads through allGameEnd to the
 * backToMapScene1 of the derived class.
 */
#include "levels/LevelGroupEntry.h"

#include "app/AudioHelper.h"
#include "engine/events/NotificationCenter.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "libs/runtimetool/tool_core/QZTool.h"

void LevelGroupEntry::onEnter() {
    CustomLevelLayer::onEnter();
    m_bShowCrossAds = true;
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* sender) { allGameEnd(sender); }, kAllGameEnd);
}

void LevelGroupEntry::onExit() {
    // Removed before the base class leaves the stage, since the callback holds a plain pointer to
    // this layer.
    engine::NotificationCenter::getInstance()->removeObserver(this, kAllGameEnd);
    CustomLevelLayer::onExit();
}

void LevelGroupEntry::allGameEnd(engine::Ref* /*sender*/) {
    backToMapScene1();
}

void LevelGroupEntry::playBody(const std::string& movement, int loop) {
    if (m_pBody) m_pBody->getAnimation()->play(movement, -1, loop);
}

// Called for each move; only the call in which fadeBone answers below 1 reaches the finishing
// steps.
void LevelGroupEntry::moveIcePack(QZTool* tool, const std::string& rectName, const engine::Vec2& point,
                                  float step, const char* swabSound) {
    AudioHelper::getInstance()->playLoopSound(swabSound, 1.5f, 2);
    engine::Bone* bone = m_pBody ? m_pBody->getBone(rectName) : nullptr;
    // A missing bone (or display) counts as faded already.
    if (fadeBone(bone, step) >= 1) return;
    AudioHelper::getInstance()->stopLoopSound();
    tool->removeBoneRect(rectName);
    if (setToolDoneWithoutImage(tool, true, true)) {
        onToolUp(tool, point);
        turnToolBar();
    }
}
