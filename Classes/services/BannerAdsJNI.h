#pragma once

#include <jni.h>

#include <string>

#include "services/AdsTypes.h"
#include "services/ViewAdsJNI.h"

// Bridge to com.common.android.ads.jni.BannerAdsJni. The event operations run on the engine
// thread (the natives hand them over) and reach the facade's callback, then its listener.
class BannerAdsJNI : public ViewAdsJNI {
public:
    static BannerAdsJNI* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    bool init(JNIEnv* env, jobject thiz);

    void setLayout(LAYOUT_TYPE layout);
    // The Java view's size in pixels; 0 when the bridge is not initialised.
    float getBannerWidth();
    float getBannerHeight();

    void onBannerLoaded();
    void onBannerLoadFailed(const std::string& error);
    void onBannerClicked();
    void onBannerCollapsed();
    void onBannerExpanded();

private:
    BannerAdsJNI();
    static BannerAdsJNI* m_pInstance;
};
