// The finish flow, skipping, the buttons and the exits of the level layer.
#include "app/AudioHelper.h"
#include "app/EncodedValues.h"
#include "screens/LevelScene.h"
#include "screens/MapScene.h"
#include "minigames/MiniGamesScene.h"
#include "app/StoredKeys.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/skeleton/Armature.h"
#include "engine/ui/Text.h"
#include "levels/CustomLevelLayer.h"
#include "levels/CustomLevelLayerPopups.h"
#include "libs/QZFireworks.h"
#include "libs/QZPopups.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "services/EventHelper.h"

namespace {
// Runs the end of a level layer: the buttons and their yes/no pop-ups, the finish pop-up, the
// closing of a whole treatment and the change to the next scene. The skip button leads through a
// confirmation to setGameFinish, which records whether the tools were really finished. A group's
// last scene calls endGroup, which sends the events, pays the reward, plays the celebration and
// reaches backToMapScene through leaveGroup. Two flags stop repeats: m_bFinishStarted for the
// finish pop-up and m_bLeavingGroup for the way to the closing room.
const char* const kButtonSound = "Sounds/Public/button.mp3";
const char* const kYesNoLayout = "UI/levelpopup_textyesorno.ExportJson";
const char* const kMapText =
    "Are you sure you want to return to the map? Your current progress will be lost.";
const char* const kSkipText =
    "You have not used all of the tools! Are you sure you want to skip current level?";
}  // namespace

void CustomLevelLayer::setGameFinish(bool skipped, float delay) {
    if (m_bFinishStarted) return;
    // Set before the pop-up exists, so isGameFinish() already answers correctly during the delay.
    // The skip button passes (true, 0.5), which gives false here, the pop-up half a second later
    // and no sound.
    m_bGameFinish = !skipped;
    m_bFinishStarted = true;
    // The delay below is an action of this layer and would not advance while the layer is paused.
    resume();
    auto* show = engine::CallFunc::create([this]() {
        FinishLayer* popup = FinishLayer::create(this, false);
        if (!popup) {
            engine::log("CustomLevelLayer: the finish pop-up could not be made");
            return;
        }
        addChild(popup, POPUP_Z);
        // The pop-up is a child of this layer, so the layer outlives the callback.
        popup->setCloseCallback([this](namespaceQZ::CoverLayer*) { m_bFinishStarted = false; });
    });
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), show));
    if (!skipped) AudioHelper::getInstance()->playSound("Sounds/Public/alldone.mp3");
}

void CustomLevelLayer::skip() {
    // The empty name means every arrow here, and every tools-layer node in the next call.
    dismissIndicator("");
    resetToolsLayer("");
    removeChildByTag(POPUP_TAG, true);
    for (const auto& tool : m_tools) tool->setEnable(false);
    if (m_pRootWidget) m_pRootWidget->setEnabled(false);
}

void CustomLevelLayer::gameOver() {}

void CustomLevelLayer::finishGame() {
    pauseGame();
    if (m_pRootWidget) m_pRootWidget->setEnabled(false);
}

void CustomLevelLayer::backToMapScene(bool toMap, int roomId) {
    // Frames go first because a cached frame holds its texture; in the other order those textures
    // would still count as used and stay in memory.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Scene* scene = nullptr;
    if (toMap) {
        scene = MapScene::createScene();
    } else {
        scene = LevelScene::createScene(roomId, false);
    }
    if (!scene) {
        engine::log("CustomLevelLayer: the next scene could not be made");
        // The current scene stays on screen, though the caches have already been trimmed.
        return;
    }
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, scene));
}

void CustomLevelLayer::endGroup(const GroupEnd& end, bool allFinished, engine::Armature* body) {
    sendExitEvent();
    // This test and the one in finishGroup are opposites, so a single end pays at most once: here,
    // ahead of the finish event, or there, right after it.
    if (allFinished && !end.finishEventFirst) payFirstCompletion(end);
    const int roomId = end.roomId;
    if (!end.roomAfterCelebration) {
        if (allFinished) {
            finishGroup(end);
            celebrateGroupEnd(end, body);
        }
        // Leaves after end.delay whether or not a celebration started; on this path the body's
        // movement has no say in when the room appears.
        runAction(
            engine::Sequence::create(engine::DelayTime::create(end.delay),
                                     engine::CallFunc::create([this, roomId]() { leaveGroup(roomId); })));
        return;
    }
    // The end is captured by value because the caller's struct may be gone when the delay is over.
    // The body is captured as a plain pointer, so it must live at least that long.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(end.delay), engine::CallFunc::create([this, end, allFinished, body]() {
            if (allFinished) {
                finishGroup(end);
                // The movement callback now leads to the room, so the pause below must not be
                // started as well.
                if (celebrateGroupEnd(end, body)) return;
            }
            const int room = end.roomId;
            runAction(
                engine::Sequence::create(engine::DelayTime::create(end.unfinishedDelay),
                                         engine::CallFunc::create([this, room]() { leaveGroup(room); })));
        })));
}

void CustomLevelLayer::finishGroup(const GroupEnd& end) {
    sendFinishEvent();
    if (end.finishEventFirst) payFirstCompletion(end);
}

void CustomLevelLayer::payFirstCompletion(const GroupEnd& end) {
    // Leaves before the stored progress is even read.
    if (end.firstCompletionProgress < 0) return;
    const std::string stored = getStringEncoded(StoredKeys::kProgress, "", false);
    // Nothing stored counts as progress 0, so a group whose firstCompletionProgress is 0 pays on a
    // fresh save.
    const int progress = stored.empty() ? 0 : engine::Value::parseInt(stored);
    // Only an exact match pays: with firstCompletionProgress 2, a stored 3 means a replay and
    // changes nothing. The progress itself is not advanced here.
    if (progress != end.firstCompletionProgress) return;
    setIntEncoded(StoredKeys::kCoins, end.coins);
    MapScene::s_whichLevelCompleted = end.mapPosition;
}

bool CustomLevelLayer::celebrateGroupEnd(const GroupEnd& end, engine::Armature* body) {
    bool celebrating = false;
    if (body) {
        auto* animation = body->getAnimation();
        if (end.roomAfterCelebration) {
            const int roomId = end.roomId;
            // Registered before play() so that no event of the celebration is missed. Either kind
            // of completion leads to the room; repeated events are harmless because leaveGroup
            // acts once.
            animation->setMovementEventCallFunc(
                [this, roomId](engine::Armature*, engine::MovementEventType type, const std::string&) {
                    if (type == engine::MovementEventType::COMPLETE ||
                        type == engine::MovementEventType::LOOP_COMPLETE)
                        leaveGroup(roomId);
                });
        }
        animation->play(end.celebration, -1, 0);
        // Read back after play() to learn whether the movement really started; endGroup relies on
        // the answer to choose between waiting for its end and a timed pause.
        celebrating = animation->getCurrentMovementID() == end.celebration;
    }
    if (auto* fireworks = namespaceQZ::QZFireworks::createFinish()) addChild(fireworks, 100);
    AudioHelper::getInstance()->playSound("Sounds/Public/leveldone.mp3");
    // Without the celebration's movement nothing would ever end it.
    if (end.roomAfterCelebration && !celebrating)
        engine::log("CustomLevelLayer: the patient cannot play \"%s\"; back to the clinic room after a pause",
                    end.celebration);
    return celebrating;
}

void CustomLevelLayer::leaveGroup(int roomId) {
    if (m_bLeavingGroup) return;
    m_bLeavingGroup = true;
    backToMapScene(false, roomId);
}

void CustomLevelLayer::sendExitEvent() {
    EventHelper::sendEvent(EVENT_LEVEL_EXIT, getCurrentLevelIndex());
}

void CustomLevelLayer::sendFinishEvent() {
    EventHelper::sendEvent(EVENT_LEVEL_FINISH, getCurrentLevelIndex());
}

// Buttons are told apart by name, and any other than btn_yes and btn_no does nothing here. onYes
// is copied into the callback, so it may be a temporary.
void CustomLevelLayer::showYesNoPopup(const std::string& text, const std::function<void()>& onYes) {
    // The pop-up plays the button sound itself before it calls back.
    auto* popup = namespaceQZ::QZPopups::create(kYesNoLayout, [this, onYes](engine::ui::Widget* button) {
        const std::string& name = button->getName();
        if (name == "btn_yes") {
            if (onYes) onYes();
        } else if (name == "btn_no") {
            resumeGame();
        }
    });
    if (!popup) {
        engine::log("CustomLevelLayer: the pop-up %s could not be made", kYesNoLayout);
        return;
    }
    // The tag lets skip() find and remove the pop-up.
    popup->setTag(POPUP_TAG);
    addChild(popup, POPUP_Z);
    if (auto* label = dynamic_cast<engine::ui::Text*>(popup->findUIChildByName("text")))
        label->setString(text);
    for (const char* hidden : {"text_1", "text_2"})
        if (engine::ui::Widget* widget = popup->findUIChildByName(hidden)) widget->setVisible(false);
}

void CustomLevelLayer::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    // The sound belongs to the press and the action to the release, so a touch that ends in any
    // other way is heard but does nothing.
    if (type == engine::ui::Widget::TouchEventType::BEGAN) {
        AudioHelper::getInstance()->playSound(kButtonSound);
        return;
    }
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    const std::string name = widget->getName();
    if (name == "btn_map") {
        pauseGame();
        showYesNoPopup(kMapText, [this]() {
            sendExitEvent();
            // The room number is ignored when going to the map.
            backToMapScene(true, 1);
        });
    } else if (name == "btn_skip") {
        pauseGame();
        showYesNoPopup(kSkipText, [this]() {
            // Sent only once the player confirms; opening the pop-up reports nothing.
            EventHelper::sendEvent(EVENT_LEVEL_SKIP, getCurrentLevelIndex());
            setGameFinish(true, 0.5f);
        });
    } else if (name == "icon_achievement") {
        if (AchievementLayer* popup = AchievementLayer::create(this)) {
            popup->setTag(POPUP_TAG);
            addChild(popup, POPUP_Z);
        }
    } else if (name == "gem_add") {
        // Pushed rather than replaced, so this level stays on the scene stack beneath the chooser
        // and its progress is kept.
        if (engine::Scene* chooser = MiniGamesScene::createScene())
            engine::Director::getInstance()->pushScene(engine::TransitionFade::create(1.0f, chooser));
    }
}
