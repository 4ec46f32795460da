#pragma once

#include <string>

#include "libs/CoverLayer.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// The tip pop-up laid over a mini game while it is built: the game's tip and voice-overs; a tap
// anywhere then starts a countdown of five pictures (3, 2, 1, ready, go), one a second, after
// which the pop-up closes and its close callback starts play. It takes every touch meanwhile.
class MiniTipsLayer : public namespaceQZ::CoverLayer {
public:
    static constexpr const char* kLayoutFile = "UI/mini_tips.ExportJson";
    static constexpr const char* kSheet = "MiniGames/mini_public.plist";
    static constexpr const char* kSheetTexture = "MiniGames/mini_public.png";

    // Null when the layout does not load or lacks "box_tips" or "icon_animal".
    static MiniTipsLayer* create(int gameIndex);

    ~MiniTipsLayer() override;

    void onEnterTransitionDidFinish() override;
    using namespaceQZ::CoverLayer::init;
    virtual bool init(int gameIndex);

    // The icon and then the tip box scale in (0.2 s each); then taps count. Runs once.
    void playEnterAnim();
    // The game's voice-overs as one sound sequence.
    void playSounds();
    // Shows the next countdown picture, or closes the pop-up after the last.
    void countDown();

    // The tip text of a game; empty outside 0..3.
    static std::string getTipText(int gameIndex);

    bool isReady() const { return m_bReady; }
    int getCountDownStep() const { return m_iCountDown; }

protected:
    MiniTipsLayer() = default;
    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);

    bool onTap(engine::Touch* touch, engine::Event* event);

    bool m_bEntered = false;
    bool m_bReady = false;
    engine::ui::Widget* m_pTipBox = nullptr;  // in the layout
    engine::ui::Widget* m_pIcon = nullptr;    // in the layout
    int m_iCountDown = 5;
    int m_iGameIndex = 0;
};
