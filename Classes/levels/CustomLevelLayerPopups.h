#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Vector.h"
#include "engine/ui/ImageView.h"
#include "libs/CoverLayer.h"

namespace engine {
class Sprite;
}

class CustomLevelLayer;

// The pop-up at the end of a scene: each tool with its coin reward from the level table, and a
// done mark for each tool done, popping in one after another. "btn_ok" goes on (the scene's
// skip); "btn_close", shown only after a skip, returns to the scene.
class FinishLayer : public namespaceQZ::CoverLayer {
public:
    static constexpr const char* kLayout = "UI/levelpopup_finishtools.ExportJson";
    static constexpr int kSlots = 6;

    // The flag has no effect. Null when the layout lacks "box_l" or "Levels/coins.png" is missing.
    static FinishLayer* create(CustomLevelLayer* level, bool flag);

    FinishLayer() = default;
    ~FinishLayer() override;

    void onEnter() override;
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    using namespaceQZ::CoverLayer::init;
    virtual bool init(CustomLevelLayer* level);

    void playEnterAnim();
    void playParticles();
    void playCoinAnim();
    void playLoadingBarAnim(engine::Node* node);
    // Refreshes every level layer's counters, then the scene's skip.
    void saveAndSkip();

    int getEarnedCoins() const { return m_iEarnedCoins; }

protected:
    CustomLevelLayer* m_pLevelLayer = nullptr;  // the parent
    bool m_bEnterAnimPlayed = false;
    int m_iEarnedCoins = 0;
    engine::ui::Widget* m_pBox = nullptr;
    engine::Sprite* m_pCoin = nullptr;
    engine::Vector<engine::ui::ImageView*> m_doneMarks;
    engine::Vec2 m_coinTarget;
};

// The scene's tools and which of them are done; drops in from the top.
class AchievementLayer : public namespaceQZ::CoverLayer {
public:
    static constexpr const char* kLayout = "UI/levelpopup_achievement.ExportJson";

    static AchievementLayer* create(CustomLevelLayer* level);

    AchievementLayer() = default;
    ~AchievementLayer() override;

    void onEnter() override;
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    using namespaceQZ::CoverLayer::init;
    virtual bool init(CustomLevelLayer* level);

protected:
    bool m_bEnterAnimPlayed = false;
};
