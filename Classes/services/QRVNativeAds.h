#pragma once

#include "services/AdsCallbacks.h"
#include "services/AdsTypes.h"

// Facade of the native-banner component. It has callbacks but no listener, and no place in the
// ads manager. Lives until the process ends.
class QRVNativeAds : public AdsCallbacks {
public:
    static QRVNativeAds* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    void show();
    // Writes "QRVNativeAds" to standard output first.
    void preload();
    void setAutoShow(bool autoShow);
    bool isAutoShow();
    void remove();
    void setVisible(bool visible);
    void setDebugMode(bool on);
    void setLayout(NativeAdsLayoutType layout);

private:
    QRVNativeAds() = default;
    static QRVNativeAds* m_pInstance;
};
