/*
 * Fills the game-over pop-up once from a finished game and turns a press of "btn_ok" into the way
 * back to the chooser. The best score is read from storage and not from the game, so finishGame
 * must have stored it before this pop-up is made.
 */
#include "minigames/MiniFinishLayer.h"

#include <string>

#include "app/AudioHelper.h"
#include "app/EncodedValues.h"
#include "minigames/MiniGameLayer.h"
#include "minigames/MiniGamesScene.h"
#include "app/StoredKeys.h"
#include "engine/ui/Text.h"
#include "services/AdsManager.h"

MiniFinishLayer* MiniFinishLayer::create(MiniGameLayer* game) {
    return engine::createWithInit<MiniFinishLayer>(game);
}

MiniFinishLayer::~MiniFinishLayer() = default;

bool MiniFinishLayer::init(MiniGameLayer* game) {
    if (!initPopup(kLayoutFile, game)) return false;

    auto text = [this](const char* name) { return dynamic_cast<engine::ui::Text*>(findUIChildByName(name)); };
    // A text widget that the layout lacks is skipped, and the pop-up still opens without that
    // number.
    if (engine::ui::Text* score = text("text_score"))
        score->setString(std::to_string(game ? game->getScore() : 0));
    if (engine::ui::Text* best = text("text_highscore"))
        best->setString(getIntEncoded(StoredKeys::bestScoreKey(MiniGameLayer::getCurrentGameIndex()), 0));
    if (engine::ui::Text* gems = text("text_number"))
        gems->setString("X " + std::to_string(game ? game->getCurrency() : 0));
    return true;
}

void MiniFinishLayer::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    // m_bLeaving lets one press through: a second tap during the fade would replace the scene
    // again.
    if (!widget || widget->getName() != "btn_ok" || m_bLeaving) return;
    m_bLeaving = true;
    AudioHelper::getInstance()->playSound("Sounds/Public/pop_up_close.mp3", false);
    if (m_pGameLayer) m_pGameLayer->setLeaving(true);
    // finishGame has already paid these gems into the stored total; the chooser gets the amount
    // only to show it being counted in.
    MiniGamesScene::replaceWithChooser(m_pGameLayer ? m_pGameLayer->getCurrency() : 0);
    AdsManager::getInstance()->removeAds(ADS_BANNER);
}
