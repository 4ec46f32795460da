/*
 * Turns a tap on the pause pop-up into one of three outcomes: restart the game, leave for the
 * chooser, or resume. Whatever the button, the cover closes first and the game is told what to do
 * afterwards, so the handler works from local copies of the button's name and the game pointer and
 * reads no member of this layer after the close.
 */
#include "minigames/MiniPauseLayer.h"

#include "app/AudioHelper.h"
#include "minigames/MiniGameLayer.h"
#include "minigames/MiniGamesScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "services/AdsManager.h"
#include "services/EventHelper.h"

MiniPauseLayer* MiniPauseLayer::create(MiniGameLayer* game) {
    return engine::createWithInit<MiniPauseLayer>(game);
}

MiniPauseLayer::~MiniPauseLayer() = default;

bool MiniPauseLayer::init(MiniGameLayer* game) {
    if (!initPopup(kLayoutFile, game)) return false;
    return true;
}

void MiniPauseLayer::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Only the release counts, so one press acts once and a cancelled touch does nothing.
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    const std::string name = widget->getName();
    MiniGameLayer* game = m_pGameLayer;

    // Closed first: a restart lays the new game's tip pop-up on the cover stack, and only the
    // top cover can close.
    closeCoverLayer();
    AudioHelper::getInstance()->playSound("Sounds/Public/pop_up_close.mp3", false);
    if (!game) return;

    if (name == "btn_restart") {
        game->resetGame();
        EventHelper::sendEvent(EVENT_MINIGAME_RESTART, MiniGameLayer::getCurrentGameIndex());
    } else if (name == "btn_exit") {
        // The flag is set before the scene change starts, so whatever that change triggers in the
        // game already finds it set.
        game->setLeaving(true);
        EventHelper::sendEvent(EVENT_MINIGAME_EXIT, MiniGameLayer::getCurrentGameIndex());
        // With 0 the chooser has no new gems to count in.
        MiniGamesScene::replaceWithChooser(0);
        AdsManager::getInstance()->removeAds(ADS_BANNER);
    } else {
        // Nothing else would ever resume the game.
        game->resumeGame();
    }
}
