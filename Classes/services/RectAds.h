#pragma once

#include "services/AdsCallbacks.h"
#include "services/AdsDelegates.h"

// Facade of the rectangle component. Lives until the process ends.
class RectAds : public AdsCallbacks {
public:
    static RectAds* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    void setListener(RectAdsDelegate* listener) { m_listener = listener; }
    RectAdsDelegate* getListener() const { return m_listener; }

    void show();
    void preload();
    void setAutoShow(bool autoShow);
    bool isAutoShow();
    void remove();
    void setVisible(bool visible);
    void setDebugMode(bool on);

private:
    RectAds() = default;
    static RectAds* m_pInstance;
    RectAdsDelegate* m_listener = nullptr;  // borrowed; the manager lives for the process
};
