#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/render/Sprite.h"

// The animated more-games button. The small form (create(true)) sits by a level layer's skip
// button, the large form on the start screen. The click callback runs when the button is tapped
// while it is on stage and visible.
class QRVMoreGameButton : public engine::Sprite {
public:
    static QRVMoreGameButton* create(bool small);

    bool init() override;
    void setClickCall(const std::function<void(QRVMoreGameButton*)>& callback);
    // Runs the click callback (a tap on the button).
    void click();
    // What every click in the game does: opens the more-games screen (animation type 2).
    static void showMoreGames();
    // Puts the button in the parent's bottom-right corner at z 9999 unless it has a parent.
    void showButton(engine::Node* parent, bool raised);

    bool isSmall() const { return m_bSmall; }
    engine::Size getButtonSize() const { return m_buttonSize; }
    engine::Size getSmallButtonSize() const { return m_smallButtonSize; }

protected:
    explicit QRVMoreGameButton(bool small) : m_bSmall(small) {}

    std::function<void(QRVMoreGameButton*)> m_clickCall;
    bool m_bSmall = false;
    engine::Size m_smallButtonSize{90.f, 96.f};
    engine::Size m_buttonSize{103.f, 142.f};
};
