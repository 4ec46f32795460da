#include "services/ViewAdsJNI.h"

namespace {

std::vector<JNIBridge::Method> viewMethods(std::vector<JNIBridge::Method> extra) {
    std::vector<JNIBridge::Method> methods = {
        {"preload", "()V", "JNI get Java method preload Failed!"},
        {"setAutoShow", "(Z)V", "JNI get Java method setAutoShow Failed!"},
        {"show", "()V", "JNI get Java method show Failed!"},
        {"isAutoShow", "()Z", "JNI get Java method isAutoShow Failed!"},
        {"setVisible", "(Z)V", "JNI get Java method setVisible Failed!"},
        {"remove", "()V", "JNI get Java method remove Failed!"},
        {"setDebugMode", "(Z)V", "JNI get Java method setDebugMode Failed!"},
    };
    methods.insert(methods.end(), extra.begin(), extra.end());
    return methods;
}

}  // namespace

ViewAdsJNI::ViewAdsJNI(const char* bridgeName, std::vector<Method> extraMethods)
    : JNIBridge(bridgeName, viewMethods(std::move(extraMethods))) {}

bool ViewAdsJNI::initAds(JNIEnv* env, jobject thiz, const char* classFailText) {
    JNIHelper::getInstance()->init(env);
    return cacheAll(env, thiz, classFailText, "Cache JNI jobject Java Failed!");
}

void ViewAdsJNI::preload() { callVoid(kPreload); }
void ViewAdsJNI::setAutoShow(bool autoShow) { callVoid(kSetAutoShow, autoShow); }
void ViewAdsJNI::show() { callVoid(kShow); }
bool ViewAdsJNI::isAutoShow() { return callBoolean(kIsAutoShow); }
void ViewAdsJNI::setVisible(bool visible) { callVoid(kSetVisible, visible); }
void ViewAdsJNI::remove() { callVoid(kRemove); }
void ViewAdsJNI::setDebugMode(bool on) { callVoid(kSetDebugMode, on); }
