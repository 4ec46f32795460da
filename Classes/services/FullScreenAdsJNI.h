#pragma once

#include <jni.h>

#include "services/JNIBridge.h"

// Common part of the full-screen ads bridges (interstitial, cross-promotion, rewarded).
class FullScreenAdsJNI : public JNIBridge {
public:
    void preload();
    void setAutoShow(bool autoShow);
    // The component's answer; false when the bridge is not initialised.
    bool show();
    bool isAutoShow();
    bool isPreloaded();
    void setDebugMode(bool on);

protected:
    FullScreenAdsJNI(const char* bridgeName);
    // Ads bridges cache the Java VM first.
    bool initAds(JNIEnv* env, jobject thiz, const char* classFailText);
};
