/*
 * Carries rectangle events from Java to the game. Each exported native posts a task to the
 * HandOffQueue; the task calls the matching event method, which fires the callback stored in
 * RectAds and then tells its listener, if one is set. nativeInit is the exception: it works at
 * once on the calling thread.
 */
#include "services/RectAdsJNI.h"

#include "engine/base/HandOffQueue.h"
#include "services/RectAds.h"

RectAdsJNI* RectAdsJNI::m_pInstance = nullptr;

RectAdsJNI::RectAdsJNI() : ViewAdsJNI("RectAdsJNI", {}) {}

RectAdsJNI* RectAdsJNI::getInstance() {
    if (!m_pInstance) m_pInstance = new RectAdsJNI();
    return m_pInstance;
}

void RectAdsJNI::destroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool RectAdsJNI::init(JNIEnv* env, jobject thiz) {
    return initAds(env, thiz, "initial JNI RectAds class Failed!");
}

void RectAdsJNI::onRectLoaded() {
    // Fetching the facade creates it when nothing has used it yet, so an early event finds an
    // instance with a null listener.
    RectAds* ads = RectAds::getInstance();
    fireAdsCallback(ads->onLoaded);
    // The listener is read after fireAdsCallback has returned, and a null one is skipped. The
    // other event methods keep this order too.
    if (RectAdsDelegate* l = ads->getListener()) l->onRectLoaded();
}

void RectAdsJNI::onRectLoadFailed(const std::string& error) {
    RectAds* ads = RectAds::getInstance();
    // The same error text goes to both receivers.
    fireAdsCallback(ads->onLoadFailed, error);
    if (RectAdsDelegate* l = ads->getListener()) l->onRectLoadFailed(error);
}

void RectAdsJNI::onRectClicked() {
    RectAds* ads = RectAds::getInstance();
    fireAdsCallback(ads->onClicked);
    if (RectAdsDelegate* l = ads->getListener()) l->onRectClicked();
}

void RectAdsJNI::onRectCollapsed() {
    RectAds* ads = RectAds::getInstance();
    fireAdsCallback(ads->onCollapsed);
    if (RectAdsDelegate* l = ads->getListener()) l->onRectCollapsed();
}

void RectAdsJNI::onRectExpanded() {
    RectAds* ads = RectAds::getInstance();
    fireAdsCallback(ads->onExpanded);
    if (RectAdsDelegate* l = ads->getListener()) l->onRectExpanded();
}

// Java calls these on its own thread; the events continue on the engine thread.
extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeInit(JNIEnv* env, jobject thiz) {
    // Not posted to the queue, because env belongs to the calling thread and thiz is a local
    // reference that ends with this call.
    RectAdsJNI::getInstance()->init(env, thiz);
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectLoaded(JNIEnv*, jobject) {
    // The lambda captures nothing and looks the bridge up when it runs, so an instance destroyed
    // in the meantime isn't touched.
    engine::HandOffQueue::getInstance()->post([] { RectAdsJNI::getInstance()->onRectLoaded(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectFailed(JNIEnv* env, jobject, jstring error) {
    // The text must be converted before posting: the jstring is valid only during this native
    // call, while the task may run after it. The lambda then owns its own std::string copy.
    std::string text = JNIHelper::jstringToString(env, error);
    engine::HandOffQueue::getInstance()->post([text] { RectAdsJNI::getInstance()->onRectLoadFailed(text); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectClicked(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { RectAdsJNI::getInstance()->onRectClicked(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectCollapsed(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { RectAdsJNI::getInstance()->onRectCollapsed(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectExpanded(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { RectAdsJNI::getInstance()->onRectExpanded(); });
}

}  // extern "C"
