#include "services/NativeBannerAdsJNI.h"

#include "engine/base/HandOffQueue.h"
#include "services/QRVNativeAds.h"

NativeBannerAdsJNI* NativeBannerAdsJNI::m_pInstance = nullptr;

namespace {
enum { kSetLayout = 7 };
}

NativeBannerAdsJNI::NativeBannerAdsJNI()
    : ViewAdsJNI("NativeBannerAdsJNI", {{"setLayout", "(I)V", "JNI get Java method setLayout Failed!"}}) {}

NativeBannerAdsJNI* NativeBannerAdsJNI::getInstance() {
    if (!m_pInstance) m_pInstance = new NativeBannerAdsJNI();
    return m_pInstance;
}

void NativeBannerAdsJNI::destroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool NativeBannerAdsJNI::init(JNIEnv* env, jobject thiz) {
    jniLogError("initial JNI NativeBannerAds init init !111111111111");
    JNIHelper::getInstance()->init(env);
    if (!cacheClass(env, thiz, "initial JNI NativeBannerAds class Failed!")) return false;
    jniLogError("initial JNI NativeBannerAds init init !22222");
    if (!cacheObject(env, thiz, "Cache JNI jobject Java Failed!")) return false;
    jniLogError("initial JNI NativeBannerAds init init !4444");
    return lookupMethods(env);
}

void NativeBannerAdsJNI::preload() {
    jniLogError("JNI get Java NativeBannerAdsJNI method preload 11!");
    if (!hasObject() || !hasMethod(kPreload)) return;
    ViewAdsJNI::preload();
    jniLogError("JNI get Java  NativeBannerAdsJNI method preload 22!");
}

void NativeBannerAdsJNI::setLayout(NativeAdsLayoutType layout) { callVoid(kSetLayout, static_cast<int>(layout)); }

void NativeBannerAdsJNI::onNativeLoaded() { fireAdsCallback(QRVNativeAds::getInstance()->onLoaded); }

void NativeBannerAdsJNI::onNativeLoadFailed(const std::string& error) {
    fireAdsCallback(QRVNativeAds::getInstance()->onLoadFailed, error);
}

void NativeBannerAdsJNI::onNativeClicked() { fireAdsCallback(QRVNativeAds::getInstance()->onClicked); }
void NativeBannerAdsJNI::onNativeCollapsed() { fireAdsCallback(QRVNativeAds::getInstance()->onCollapsed); }
void NativeBannerAdsJNI::onNativeExpanded() { fireAdsCallback(QRVNativeAds::getInstance()->onExpanded); }

// Java calls these on its own thread; the events continue on the engine thread.
extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeInit(JNIEnv* env, jobject thiz) {
    NativeBannerAdsJNI::getInstance()->init(env, thiz);
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeOnNativeAdsLoaded(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { NativeBannerAdsJNI::getInstance()->onNativeLoaded(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeOnNativeAdsFailed(JNIEnv* env, jobject,
                                                                                               jstring error) {
    std::string text = JNIHelper::jstringToString(env, error);
    engine::HandOffQueue::getInstance()->post([text] { NativeBannerAdsJNI::getInstance()->onNativeLoadFailed(text); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeOnNativeAdsClicked(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { NativeBannerAdsJNI::getInstance()->onNativeClicked(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeOnNativeAdsCollapsed(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { NativeBannerAdsJNI::getInstance()->onNativeCollapsed(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeOnNativeAdsExpanded(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { NativeBannerAdsJNI::getInstance()->onNativeExpanded(); });
}

}  // extern "C"
