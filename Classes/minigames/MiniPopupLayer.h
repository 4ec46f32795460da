#pragma once

#include "libs/CoverLayer.h"

class MiniGameLayer;

// A pop-up over a mini game (the pause and the game-over ones). Its layout waits one visible
// height above its place, disabled, until the pop-up enters; then it drops back with a bounce
// over 2 s and is enabled.
class MiniPopupLayer : public namespaceQZ::CoverLayer {
public:
    void onEnter() override;
    // The drop of the layout; runs once.
    void playEnterAnim();

protected:
    MiniPopupLayer() = default;
    // The layout, lifted above its place; false when it does not load.
    bool initPopup(const char* layoutFile, MiniGameLayer* game);

    MiniGameLayer* m_pGameLayer = nullptr;  // borrowed: the pop-up is the game layer's child
    bool m_bEntered = false;
};
