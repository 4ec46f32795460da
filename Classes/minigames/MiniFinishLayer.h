#pragma once

#include "minigames/MiniPopupLayer.h"

class MiniGameLayer;

// The game-over pop-up over a finished mini game: the score, the best score of the game and the
// gems earned. Its layout drops in from above (2 s); "btn_ok" then leaves for a new chooser that
// counts the earned gems in.
class MiniFinishLayer : public MiniPopupLayer {
public:
    static constexpr const char* kLayoutFile = "UI/minipopup_gameover.ExportJson";

    // Null when the layout does not load.
    static MiniFinishLayer* create(MiniGameLayer* game);

    ~MiniFinishLayer() override;

    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    using namespaceQZ::CoverLayer::init;
    virtual bool init(MiniGameLayer* game);

protected:
    MiniFinishLayer() = default;
    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);

    bool m_bLeaving = false;  // OK was pressed
};
