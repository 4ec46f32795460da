#include "services/FullScreenAdsJNI.h"

namespace {
enum { kPreload, kSetAutoShow, kShow, kIsAutoShow, kIsPreloaded, kSetDebugMode };
}

FullScreenAdsJNI::FullScreenAdsJNI(const char* bridgeName)
    : JNIBridge(bridgeName, {
                                {"preload", "()V", "JNI get Java method preload Failed!"},
                                {"setAutoShow", "(Z)V", "JNI get Java method setAutoShow Failed!"},
                                {"show", "()Z", "JNI get Java method show Failed!"},
                                {"isAutoShow", "()Z", "JNI get Java method isAutoShow Failed!"},
                                {"isPreloaded", "()Z", "JNI get Java method isPreloaded Failed!"},
                                {"setDebugMode", "(Z)V", "JNI get Java method setDebugMode Failed!"},
                            }) {}

bool FullScreenAdsJNI::initAds(JNIEnv* env, jobject thiz, const char* classFailText) {
    JNIHelper::getInstance()->init(env);
    return cacheAll(env, thiz, classFailText, "Cache JNI jobject Java Failed!");
}

void FullScreenAdsJNI::preload() { callVoid(kPreload); }
void FullScreenAdsJNI::setAutoShow(bool autoShow) { callVoid(kSetAutoShow, autoShow); }
bool FullScreenAdsJNI::show() { return callBoolean(kShow); }
bool FullScreenAdsJNI::isAutoShow() { return callBoolean(kIsAutoShow); }
bool FullScreenAdsJNI::isPreloaded() { return callBoolean(kIsPreloaded); }
void FullScreenAdsJNI::setDebugMode(bool on) { callVoid(kSetDebugMode, on); }
