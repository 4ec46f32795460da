#pragma once

#include "engine/scene/Scene.h"
#include "libs/QZWidgetLayer.h"
#include "services/AdsTypes.h"

namespace engine {
class Armature;
class Touch;
}  // namespace engine

namespace namespaceQZ {
class QZTouchableSprite;
}

// The start screen: background, the animated logo, the pulsing play button (to the story), the
// mini-games and more-games buttons, privacy and rating pages of the host activity, the exit
// dialog on the back key, and the first-run defaults.
//
// At launch it stands behind a 5 s loading cover and its buttons wake when the logo's "show" has
// played; from the map it is built without a cover. Each return from the mini games lays an
// advertisement cover over it.
class HomeScene : public namespaceQZ::QZWidgetLayer {
public:
    static constexpr const char* kLayoutFile = "UI/home.ExportJson";
    static constexpr const char* kLogoFile = "HomeScene/startpage_logo/startpage_logo.ExportJson";
    static constexpr const char* kLogoArmature = "startpage_logo";
    static constexpr const char* kButtonSound = "Sounds/Public/button.mp3";
    static constexpr const char* kMusic = "Sounds/StartPage/Technology.mp3";
    static constexpr const char* kExitText = "Are you sure you want to exit the game?";
    // Seconds the buttons stay dead after a press.
    static constexpr float kBusySeconds = 0.5f;

    // The launch variant (behind the loading cover); null when the screen cannot be made.
    static engine::Scene* createScene();
    // The variant the map's home button opens (no cover); the kind selects nothing.
    static engine::Scene* createScene(ADS_TYPE kind);
    static HomeScene* create();
    static HomeScene* create(ADS_TYPE kind);

    ~HomeScene() override;

    bool init() override;
    virtual bool initAsync(ADS_TYPE kind);
    using namespaceQZ::QZWidgetLayer::initAsync;
    bool commonInit();
    void initDefaultData();
    void initStartBtn();
    void initLogoAnim();
    void onEnter() override;
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void uiCheckboxCallback(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;
    virtual void openPrivacy(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void openRateus(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    bool onAndroidBackKey();
    // To the story (1 s fade).
    void goMapScene();

    // Set when the player leaves for the mini games; the next onEnter clears it and lays an
    // advertisement cover.
    static bool SHOW_CROSS_ADS;

    bool isBusy() const { return m_bBusy; }
    namespaceQZ::QZTouchableSprite* getStartBtn() const { return m_pStartBtn; }
    engine::Armature* getLogo() const { return m_pLogo; }

protected:
    HomeScene() = default;
    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);

private:
    // Music and the two logo voices.
    void playStartSounds();
    // The logo's "show" has ended: buttons and play button wake.
    void onLogoShown();
    bool onStartBtnTouched(engine::Touch* touch);
    // Calls an instance method "()V" of the host activity, when there is one.
    static void callHostActivity(const char* method);

    bool m_bBusy = true;
    namespaceQZ::QZTouchableSprite* m_pStartBtn = nullptr;  // child of the content sub-layer
    engine::Armature* m_pLogo = nullptr;                    // child of the content sub-layer
};
