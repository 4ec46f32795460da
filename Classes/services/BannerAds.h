#pragma once

#include "services/AdsCallbacks.h"
#include "services/AdsDelegates.h"
#include "services/AdsTypes.h"

// Facade of the banner component. Lives until the process ends.
class BannerAds : public AdsCallbacks {
public:
    static BannerAds* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    void setListener(BannerAdsDelegate* listener) { m_listener = listener; }
    BannerAdsDelegate* getListener() const { return m_listener; }

    void show();
    void preload();
    void setAutoShow(bool autoShow);
    bool isAutoShow();
    void remove();
    void setVisible(bool visible);
    void setDebugMode(bool on);
    void setLayout(LAYOUT_TYPE layout);
    float getBannerWidth();
    float getBannerHeight();

private:
    BannerAds() = default;
    static BannerAds* m_pInstance;
    BannerAdsDelegate* m_listener = nullptr;  // borrowed; the manager lives for the process
};
