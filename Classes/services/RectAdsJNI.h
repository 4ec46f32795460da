#pragma once

#include <jni.h>

#include <string>

#include "services/ViewAdsJNI.h"

// Bridge to com.common.android.ads.jni.RectAdsJni. The event operations run on the engine
// thread (the natives hand them over) and reach the facade's callback, then its listener.
class RectAdsJNI : public ViewAdsJNI {
public:
    static RectAdsJNI* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    bool init(JNIEnv* env, jobject thiz);

    void onRectLoaded();
    void onRectLoadFailed(const std::string& error);
    void onRectClicked();
    void onRectCollapsed();
    void onRectExpanded();

private:
    RectAdsJNI();
    static RectAdsJNI* m_pInstance;
};
