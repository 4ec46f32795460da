#pragma once

#include <jni.h>

#include <string>

#include "services/FullScreenAdsJNI.h"

// Bridge to com.common.android.ads.jni.CrosspromoAdsJni. The event operations run on the engine
// thread (the natives hand them over) and reach the facade's callback, then its listener.
class CrosspromoAdsJNI : public FullScreenAdsJNI {
public:
    static CrosspromoAdsJNI* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    bool init(JNIEnv* env, jobject thiz);

    void onCrosspromoLoaded();
    void onCrosspromoFailed(const std::string& error);
    void onCrosspromoClicked();
    void onCrosspromoCollapsed();
    void onCrosspromoExpanded();

private:
    CrosspromoAdsJNI();
    static CrosspromoAdsJNI* m_pInstance;
};
