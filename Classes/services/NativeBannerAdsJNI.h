#pragma once

#include <jni.h>

#include <string>

#include "services/AdsTypes.h"
#include "services/ViewAdsJNI.h"

// Bridge to com.common.android.ads.jni.NativeBannerAdsJni. The event operations run on the
// engine thread (the natives hand them over) and reach the facade's callbacks.
class NativeBannerAdsJNI : public ViewAdsJNI {
public:
    static NativeBannerAdsJNI* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    bool init(JNIEnv* env, jobject thiz);

    // Logs around the Java call, as the component's integration expects.
    void preload();
    void setLayout(NativeAdsLayoutType layout);

    void onNativeLoaded();
    void onNativeLoadFailed(const std::string& error);
    void onNativeClicked();
    void onNativeCollapsed();
    void onNativeExpanded();

private:
    NativeBannerAdsJNI();
    static NativeBannerAdsJNI* m_pInstance;
};
