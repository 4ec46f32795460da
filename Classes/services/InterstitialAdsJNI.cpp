#include "services/InterstitialAdsJNI.h"

#include "engine/base/HandOffQueue.h"
#include "services/InterstitialAds.h"

InterstitialAdsJNI* InterstitialAdsJNI::m_pInstance = nullptr;

InterstitialAdsJNI::InterstitialAdsJNI() : FullScreenAdsJNI("InterstitialAdsJNI") {}

InterstitialAdsJNI* InterstitialAdsJNI::getInstance() {
    if (!m_pInstance) m_pInstance = new InterstitialAdsJNI();
    return m_pInstance;
}

void InterstitialAdsJNI::destroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool InterstitialAdsJNI::init(JNIEnv* env, jobject thiz) {
    return initAds(env, thiz, "initial JNI InterstitialAds class Failed!");
}

void InterstitialAdsJNI::onInterstitialLoaded() {
    InterstitialAds* ads = InterstitialAds::getInstance();
    fireAdsCallback(ads->onLoaded);
    if (InterstitialAdsDelegate* l = ads->getListener()) l->onInterstitialLoaded();
}

void InterstitialAdsJNI::onInterstitialFailed(const std::string& error) {
    InterstitialAds* ads = InterstitialAds::getInstance();
    fireAdsCallback(ads->onLoadFailed, error);
    if (InterstitialAdsDelegate* l = ads->getListener()) l->onInterstitialFailed(error);
}

void InterstitialAdsJNI::onInterstitialClicked() {
    InterstitialAds* ads = InterstitialAds::getInstance();
    fireAdsCallback(ads->onClicked);
    if (InterstitialAdsDelegate* l = ads->getListener()) l->onInterstitialClicked();
}

void InterstitialAdsJNI::onInterstitialCollapsed() {
    InterstitialAds* ads = InterstitialAds::getInstance();
    fireAdsCallback(ads->onCollapsed);
    if (InterstitialAdsDelegate* l = ads->getListener()) l->onInterstitialCollapsed();
}

void InterstitialAdsJNI::onInterstitialExpanded() {
    InterstitialAds* ads = InterstitialAds::getInstance();
    fireAdsCallback(ads->onExpanded);
    if (InterstitialAdsDelegate* l = ads->getListener()) l->onInterstitialExpanded();
}

// Java calls these on its own thread; the events continue on the engine thread.
extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeInit(JNIEnv* env, jobject thiz) {
    InterstitialAdsJNI::getInstance()->init(env, thiz);
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialLoaded(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { InterstitialAdsJNI::getInstance()->onInterstitialLoaded(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialFailed(JNIEnv* env, jobject, jstring error) {
    std::string text = JNIHelper::jstringToString(env, error);
    engine::HandOffQueue::getInstance()->post([text] { InterstitialAdsJNI::getInstance()->onInterstitialFailed(text); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialClicked(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { InterstitialAdsJNI::getInstance()->onInterstitialClicked(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialCollapsed(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { InterstitialAdsJNI::getInstance()->onInterstitialCollapsed(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { InterstitialAdsJNI::getInstance()->onInterstitialExpanded(); });
}

}  // extern "C"
