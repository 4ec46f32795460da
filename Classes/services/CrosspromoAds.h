#pragma once

#include <functional>
#include <string>

#include "services/AdsCallbacks.h"
#include "services/AdsDelegates.h"

// Facade of the cross-promotion component. Lives until the process ends.
class CrosspromoAds : public AdsCallbacks {
public:
    static CrosspromoAds* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    void setListener(CrosspromoAdsDelegate* listener) { m_listener = listener; }
    CrosspromoAdsDelegate* getListener() const { return m_listener; }

    bool show();
    void preload();
    void setAutoShow(bool autoShow);
    bool isAutoShow();
    bool isPreloaded();
    void setDebugMode(bool on);

private:
    CrosspromoAds() = default;
    static CrosspromoAds* m_pInstance;
    CrosspromoAdsDelegate* m_listener = nullptr;  // borrowed; the manager lives for the process
};
