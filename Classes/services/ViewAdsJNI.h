#pragma once

#include <jni.h>

#include "services/JNIBridge.h"

// Common part of the bridges of ads drawn in a view (banner, rectangle, native banner): the first
// seven Java methods, in lookup order. Derived bridges append their own.
class ViewAdsJNI : public JNIBridge {
public:
    void preload();
    void setAutoShow(bool autoShow);
    void show();
    bool isAutoShow();
    void setVisible(bool visible);
    void remove();
    void setDebugMode(bool on);

protected:
    enum { kPreload, kSetAutoShow, kShow, kIsAutoShow, kSetVisible, kRemove, kSetDebugMode, kViewMethodCount };

    ViewAdsJNI(const char* bridgeName, std::vector<Method> extraMethods);
    // Ads bridges cache the Java VM first.
    bool initAds(JNIEnv* env, jobject thiz, const char* classFailText);
};
