// The coin and gem counters of the map's layout.
#include "screens/MapScene.h"

#include "screens/AlbumScene.h"
#include "screens/MapSceneValues.h"
#include "app/StoredKeys.h"
#include "engine/ui/Text.h"

using map_values::encodedInt;

// Both texts are looked up before the early return, so one that is found gets hidden even when the
// other is missing; the remaining steps then do not run.
void MapScene::initUI() {
    m_pTextCoin = dynamic_cast<engine::ui::Text*>(findUIChildByName("text_coin"));
    m_pTextGem = dynamic_cast<engine::ui::Text*>(findUIChildByName("text_gem"));
    if (m_pTextCoin) m_pTextCoin->setVisible(false);
    if (m_pTextGem) m_pTextGem->setVisible(false);
    if (!m_pTextCoin || !m_pTextGem) return;
    if (auto* w = findUIChildByName("icon_coin")) w->setVisible(false);
    if (auto* w = findUIChildByName("textcoin")) w->setVisible(false);
    if (auto* w = findUIChildByName("coin_add")) {
        w->setEnabled(false);
        w->setVisible(false);
    }
    refreshUI(nullptr);
    AlbumScene::refreshPhotoList();
    if (auto* w = findUIChildByName("icon_album")) {
        w->setVisible(false);
        w->setTouchEnabled(false);
    }
    if (auto* w = findUIChildByName("photoalbum_abs")) w->setTouchEnabled(false);
}

// Reads the stored counts anew on each call and ignores the sender, so null is fine. The null
// tests matter because onEnter can call this before initUI has found the texts.
void MapScene::refreshUI(engine::Ref* /*sender*/) {
    if (m_pTextCoin) m_pTextCoin->setString(std::to_string(encodedInt(StoredKeys::kCoins)));
    if (m_pTextGem) m_pTextGem->setString(std::to_string(encodedInt(StoredKeys::kGems)));
}
