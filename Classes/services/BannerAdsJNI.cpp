/*
 * Adds the banner's layout and size calls to ViewAdsJNI and brings its Java events back into C++.
 * Each native event function posts a task to HandOffQueue; the task calls the matching handler
 * here, which fires the BannerAds callback and then its listener.
 */
#include "services/BannerAdsJNI.h"

#include "engine/base/HandOffQueue.h"
#include "services/BannerAds.h"

BannerAdsJNI* BannerAdsJNI::m_pInstance = nullptr;

namespace {
// These ids run in the order of the constructor's three entries: setLayout is 7, getAdViewWidth 8
// and getAdViewHeight 9. A change to one list needs the same change in the other.
enum { kSetLayout = 7, kGetAdViewWidth, kGetAdViewHeight };
}

BannerAdsJNI::BannerAdsJNI()
    : ViewAdsJNI("BannerAdsJNI", {
                                     {"setLayout", "(I)V", "JNI get Java method setLayout Failed!"},
                                     {"getAdViewWidth", "()I", "JNI get Java method getAdviewWidth Failed!"},
                                     {"getAdViewHeight", "()I", "JNI get Java method getAdviewHeight Failed!"},
                                 }) {}

BannerAdsJNI* BannerAdsJNI::getInstance() {
    if (!m_pInstance) m_pInstance = new BannerAdsJNI();
    return m_pInstance;
}

void BannerAdsJNI::destroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool BannerAdsJNI::init(JNIEnv* env, jobject thiz) {
    return initAds(env, thiz, "initial JNI BannerAds class Failed!");
}

void BannerAdsJNI::setLayout(LAYOUT_TYPE layout) { callVoid(kSetLayout, static_cast<int>(layout)); }
float BannerAdsJNI::getBannerWidth() { return static_cast<float>(callInt(kGetAdViewWidth)); }
float BannerAdsJNI::getBannerHeight() { return static_cast<float>(callInt(kGetAdViewHeight)); }

// The pattern of all five handlers: callback first, listener second. The listener is read after
// the callback, so one set during the callback already gets this event. As ads is used again, a
// callback must not destroy the BannerAds instance.
void BannerAdsJNI::onBannerLoaded() {
    BannerAds* ads = BannerAds::getInstance();
    fireAdsCallback(ads->onLoaded);
    if (BannerAdsDelegate* l = ads->getListener()) l->onBannerLoaded();
}

void BannerAdsJNI::onBannerLoadFailed(const std::string& error) {
    BannerAds* ads = BannerAds::getInstance();
    fireAdsCallback(ads->onLoadFailed, error);
    if (BannerAdsDelegate* l = ads->getListener()) l->onBannerLoadFailed(error);
}

void BannerAdsJNI::onBannerClicked() {
    BannerAds* ads = BannerAds::getInstance();
    fireAdsCallback(ads->onClicked);
    if (BannerAdsDelegate* l = ads->getListener()) l->onBannerClicked();
}

void BannerAdsJNI::onBannerCollapsed() {
    BannerAds* ads = BannerAds::getInstance();
    fireAdsCallback(ads->onCollapsed);
    if (BannerAdsDelegate* l = ads->getListener()) l->onBannerCollapsed();
}

void BannerAdsJNI::onBannerExpanded() {
    BannerAds* ads = BannerAds::getInstance();
    fireAdsCallback(ads->onExpanded);
    if (BannerAdsDelegate* l = ads->getListener()) l->onBannerExpanded();
}

// Java calls these on its own thread; the events continue on the engine thread.
extern "C" {

// Runs at once on the calling thread instead of being posted, because env belongs to that thread
// and thiz is a local reference that ends with this call.
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeInit(JNIEnv* env, jobject thiz) {
    BannerAdsJNI::getInstance()->init(env, thiz);
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerLoaded(JNIEnv*, jobject) {
    // The task captures nothing and looks the bridge up when it runs, so it uses the instance that
    // exists then.
    engine::HandOffQueue::getInstance()->post([] { BannerAdsJNI::getInstance()->onBannerLoaded(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerFailed(JNIEnv* env, jobject,
                                                                                       jstring error) {
    // The text must be copied out before posting: the jstring and env are not valid in a task that
    // runs later on another thread. The lambda then owns its own copy of the string.
    std::string text = JNIHelper::jstringToString(env, error);
    engine::HandOffQueue::getInstance()->post([text] { BannerAdsJNI::getInstance()->onBannerLoadFailed(text); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerClicked(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { BannerAdsJNI::getInstance()->onBannerClicked(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerCollapsed(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { BannerAdsJNI::getInstance()->onBannerCollapsed(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerExpanded(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { BannerAdsJNI::getInstance()->onBannerExpanded(); });
}

}  // extern "C"
