#include "services/CrosspromoAdsJNI.h"

#include "engine/base/HandOffQueue.h"
#include "services/CrosspromoAds.h"

CrosspromoAdsJNI* CrosspromoAdsJNI::m_pInstance = nullptr;

CrosspromoAdsJNI::CrosspromoAdsJNI() : FullScreenAdsJNI("CrosspromoAdsJNI") {}

CrosspromoAdsJNI* CrosspromoAdsJNI::getInstance() {
    if (!m_pInstance) m_pInstance = new CrosspromoAdsJNI();
    return m_pInstance;
}

void CrosspromoAdsJNI::destroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool CrosspromoAdsJNI::init(JNIEnv* env, jobject thiz) {
    return initAds(env, thiz, "initial JNI CrosspromoAds class Failed!");
}

void CrosspromoAdsJNI::onCrosspromoLoaded() {
    CrosspromoAds* ads = CrosspromoAds::getInstance();
    fireAdsCallback(ads->onLoaded);
    if (CrosspromoAdsDelegate* l = ads->getListener()) l->onCrosspromoLoaded();
}

void CrosspromoAdsJNI::onCrosspromoFailed(const std::string& error) {
    CrosspromoAds* ads = CrosspromoAds::getInstance();
    fireAdsCallback(ads->onLoadFailed, error);
    if (CrosspromoAdsDelegate* l = ads->getListener()) l->onCrosspromoFailed(error);
}

void CrosspromoAdsJNI::onCrosspromoClicked() {
    CrosspromoAds* ads = CrosspromoAds::getInstance();
    fireAdsCallback(ads->onClicked);
    if (CrosspromoAdsDelegate* l = ads->getListener()) l->onCrosspromoClicked();
}

void CrosspromoAdsJNI::onCrosspromoCollapsed() {
    CrosspromoAds* ads = CrosspromoAds::getInstance();
    fireAdsCallback(ads->onCollapsed);
    if (CrosspromoAdsDelegate* l = ads->getListener()) l->onCrosspromoCollapsed();
}

void CrosspromoAdsJNI::onCrosspromoExpanded() {
    CrosspromoAds* ads = CrosspromoAds::getInstance();
    fireAdsCallback(ads->onExpanded);
    if (CrosspromoAdsDelegate* l = ads->getListener()) l->onCrosspromoExpanded();
}

// Java calls these on its own thread; the events continue on the engine thread.
extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeInit(JNIEnv* env, jobject thiz) {
    CrosspromoAdsJNI::getInstance()->init(env, thiz);
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoLoaded(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { CrosspromoAdsJNI::getInstance()->onCrosspromoLoaded(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoFailed(JNIEnv* env, jobject, jstring error) {
    std::string text = JNIHelper::jstringToString(env, error);
    engine::HandOffQueue::getInstance()->post([text] { CrosspromoAdsJNI::getInstance()->onCrosspromoFailed(text); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoClicked(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { CrosspromoAdsJNI::getInstance()->onCrosspromoClicked(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoCollapsed(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { CrosspromoAdsJNI::getInstance()->onCrosspromoCollapsed(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoExpanded(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { CrosspromoAdsJNI::getInstance()->onCrosspromoExpanded(); });
}

}  // extern "C"
