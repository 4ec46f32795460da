#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/render/Sprite.h"
#include "services/QRVMoreGameDelegate.h"

namespace engine {
class ClippingNode;
class Event;
class Touch;
}  // namespace engine

// The animated more-games button, built from the pictures the more-games component downloads.
// The small form (create(true)) sits by a level layer's skip button; the large form (an app icon
// masked inside the button) on the start screen. It stays hidden and inert until its pictures
// are there; the last button made is told when new pictures arrive.
class QRVMoreGameButton : public engine::Sprite, public QRVMoreGameDelegate {
public:
    static QRVMoreGameButton* create(bool small);
    ~QRVMoreGameButton() override;

    bool init() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void downloadImagesFinished() override;

    void setClickCall(const std::function<void(QRVMoreGameButton*)>& callback);
    // Runs the click callback.
    void click();
    // What every click in the game does: opens the more-games screen (animation type 2).
    static void showMoreGames();

    // Places the button in the parent's bottom-right corner and adds it at z 9999 unless it
    // has a parent already. Nothing for no parent.
    void showButton(engine::Node* parent, bool raised);
    // Margin from the parent's right and bottom edges, in design points.
    engine::Size getMarginSize(bool raised);
    // The device frame is wider than high.
    static bool isLandscape();
    static void enableAudioEffect(bool on) { needStopAudioEffects = !on; }

    engine::Size getButtonSize() const { return m_buttonSize; }
    engine::Size getSmallButtonSize() const { return m_smallButtonSize; }
    engine::Size getIconSize() const { return m_iconSize; }
    // A zero size restores the default.
    void setButtonSize(const engine::Size& size);
    void setSmallButtonSize(const engine::Size& size);
    void setIconSize(const engine::Size& size);
    bool isSmall() const { return m_bSmall; }
    engine::Sprite* getIconSprite() const { return m_pIconSprite; }

    // Takes the component's pictures and shows the button (once) when they are there.
    void initButton();
    // Becomes the manager's delegate, asks for pictures, takes touches; initButton next frame.
    void updateButtonInfo();
    // The entrance: the small form spins in, the large form scales its icon in.
    void showButton();
    // Large form, every 7 s: the next icon of the component's list.
    void changeIcon(float dt);
    // Small form, every 7 s: a particle burst.
    void showParticleEffect(float dt);
    // The endless pulse.
    void repeatFunc(float dt);

    static bool needStopAudioEffects;
    // Index of the next icon changeIcon shows; shared by every button.
    static int s_iconCounter;

    static constexpr const char* kMaskFile = "moregames/moregame_mask.png";
    static constexpr const char* kParticleFile = "moregames/particle_texture_et_demo_v1.0.plist";
    static constexpr const char* kSoundFile = "moregames/magic_zing_short.mp3";
    static const engine::Size kDefaultSmallButtonSize;
    static const engine::Size kDefaultButtonSize;
    static const engine::Size kDefaultIconSize;

protected:
    explicit QRVMoreGameButton(bool small) : m_bSmall(small) {}

private:
    // Both pictures of the form are usable.
    bool picturesAvailable();
    bool isHit(engine::Touch* touch) const;
    // A burst and the sound on the icon, when there is one.
    void burstOnIcon();
    void playSound();
    float iconShownScale() const;

    std::function<void(QRVMoreGameButton*)> m_clickCall;
    engine::Sprite* m_pIconSprite = nullptr;      // child of m_pClipNode
    engine::ClippingNode* m_pClipNode = nullptr;  // child of this button
    engine::Vec2 m_position;
    bool m_bSmall = false;
    bool m_bLargeShown = false;
    bool m_bSmallShown = false;
    engine::Size m_smallButtonSize{90.f, 96.f};
    engine::Size m_buttonSize{103.f, 142.f};
    engine::Size m_iconSize{160.f, 160.f};
};
