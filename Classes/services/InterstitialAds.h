#pragma once

#include <functional>
#include <string>

#include "services/AdsCallbacks.h"
#include "services/AdsDelegates.h"

// Facade of the interstitial component. Lives until the process ends.
class InterstitialAds : public AdsCallbacks {
public:
    static InterstitialAds* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    void setListener(InterstitialAdsDelegate* listener) { m_listener = listener; }
    InterstitialAdsDelegate* getListener() const { return m_listener; }

    bool show();
    void preload();
    void setAutoShow(bool autoShow);
    bool isAutoShow();
    bool isPreloaded();
    void setDebugMode(bool on);

private:
    InterstitialAds() = default;
    static InterstitialAds* m_pInstance;
    InterstitialAdsDelegate* m_listener = nullptr;  // borrowed; the manager lives for the process
};
