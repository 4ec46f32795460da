#pragma once

#include "minigames/MiniPopupLayer.h"

class MiniGameLayer;

// The pause pop-up over a paused mini game. Its layout drops in from above (2 s; its buttons
// react only after the drop). "btn_restart" starts the same game anew, "btn_exit" leaves for the
// chooser; any other button closes the pop-up and play goes on.
class MiniPauseLayer : public MiniPopupLayer {
public:
    static constexpr const char* kLayoutFile = "UI/minipopup_pause.ExportJson";

    // Null when the layout does not load.
    static MiniPauseLayer* create(MiniGameLayer* game);

    ~MiniPauseLayer() override;

    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    using namespaceQZ::CoverLayer::init;
    virtual bool init(MiniGameLayer* game);

protected:
    MiniPauseLayer() = default;
    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
