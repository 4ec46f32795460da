#pragma once

#include <jni.h>

#include <string>

#include "services/FullScreenAdsJNI.h"

// Bridge to com.common.android.ads.jni.InterstitialAdsJni. The event operations run on the engine
// thread (the natives hand them over) and reach the facade's callback, then its listener.
class InterstitialAdsJNI : public FullScreenAdsJNI {
public:
    static InterstitialAdsJNI* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    bool init(JNIEnv* env, jobject thiz);

    void onInterstitialLoaded();
    void onInterstitialFailed(const std::string& error);
    void onInterstitialClicked();
    void onInterstitialCollapsed();
    void onInterstitialExpanded();

private:
    InterstitialAdsJNI();
    static InterstitialAdsJNI* m_pInstance;
};
