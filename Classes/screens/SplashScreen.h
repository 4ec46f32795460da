#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "engine/base/Vector.h"
#include "engine/render/Sprite.h"
#include "libs/QZWidgetLayer.h"
#include "services/AdsTypes.h"

// The loading cover laid over a scene (node name "__SplashScreen__"): one picture with three
// cycling dots, swallowing every touch. It counts the asynchronous loads it started and removes
// itself m_fMiniWaitTime seconds after the last one has reported. The advertisement variant also
// waits for the interstitial or cross-promotion to end or fail, and closes 3 s after its creation
// at the latest.
//
// Lifetime: a pending load holds a reference to the cover until its completion has run, so a
// cover closed early (the 3 s limit) is only destroyed once its loads have reported.
class SplashScreen : public namespaceQZ::QZWidgetLayer {
public:
    enum TextureResType {
        TEXTURE_ONLY = 0,
        TEXTURE_WITH_PLIST = 1,  // the texture, then the sprite frames of a plist cut from it
    };

    static constexpr const char* kNodeName = "__SplashScreen__";
    static constexpr const char* kPicture = "ui_loading.jpg";
    static constexpr const char* kDot = "point.png";
    // Seconds after which an advertisement cover closes whatever its loads and ads do.
    static constexpr float kAdTimeLimit = 3.f;
    // Wait time once a full-screen advertisement has loaded or shown.
    static constexpr float kAdShownWaitTime = 0.01f;

    // A plain cover; null when the picture cannot be made.
    static SplashScreen* create();
    // An advertisement cover.
    static SplashScreen* create(ADS_TYPE kind);

    ~SplashScreen() override;

    bool init() override;
    virtual bool init(ADS_TYPE kind);
    void onEnter() override;
    void update(float dt) override;
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void uiCheckboxCallback(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;

    // Seconds between the end of the loads (and of the advertisement) and the close. Read when
    // the close is scheduled; later changes do not move it.
    void SetMiniWaitTime(float seconds);
    void setCloseCallback(const std::function<void()>& fn);

    // One counted asynchronous picture load; an empty name does nothing.
    void loadImageAsync(const std::string& picture, const std::string& plist = std::string(),
                        TextureResType type = TEXTURE_ONLY);
    // What loadImageAsync loads, at once and uncounted: for a caller whose cover could not be
    // made. An empty name does nothing.
    static void loadImageNow(const std::string& picture, const std::string& plist = std::string(),
                             TextureResType type = TEXTURE_ONLY);
    // One counted asynchronous skeletal-animation file load; an empty name does nothing.
    void loadArmatureFileAsync(const std::string& file);
    // Starts the close watch without a load.
    void loadAdOnly();
    // Runs the close callback and removes the cover (once).
    void closeCoverLayer();

    void changeDots(float dt);
    void startLoad();
    void onLoadArmatureFile(float percent);

    // True from the creation of an advertisement cover until any cover closes.
    static bool isSplashScreenExist();

    static bool s_bExist;

    int getLoadingCount() const { return m_iLoadingCount; }
    bool isAdFinished() const { return m_bAdFinished; }
    float getMiniWaitTime() const { return m_fMiniWaitTime; }
    bool isClosing() const { return m_bClosing; }
    bool isClosed() const { return m_bClosed; }

protected:
    SplashScreen() = default;
    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);

private:
    // The frames of the plist cut from the loaded texture (logged when the texture did not load).
    static void addFrames(const std::string& picture, const std::string& plist, engine::Texture2D* texture);
    void onImageLoaded();
    void installAdCallbacks();

    bool m_bClosing = false;
    int m_iDotStep = 0;
    engine::Vector<engine::Sprite*> m_Dots;
    bool m_bLoading = false;
    int m_iLoadingCount = 0;
    // Written by the advertisement callbacks, read by update.
    std::atomic<bool> m_bAdFinished{true};
    std::atomic<float> m_fMiniWaitTime{1.f};
    std::function<void()> m_CloseCallback;
    bool m_bClosed = false;
    bool m_bAdCover = false;

    // The cover whose callbacks are installed in AdsManager now (borrowed; cleared by its
    // destructor), so that one cover never empties the callbacks of another.
    static SplashScreen* s_pAdsCallbackOwner;
};
