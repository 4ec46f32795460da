/*
 * Carries rewarded events from Java to the game. The exported natives turn Java values into C++
 * ones on Java's thread and post a task; on the engine thread the task calls an event method,
 * which fires the callback in RewardedAds and then its listener. A granted reward takes the same
 * path as the plain events, with three values instead of none or one.
 */
#include "services/RewardedAdsJNI.h"

#include "engine/base/HandOffQueue.h"
#include "services/RewardedAds.h"

RewardedAdsJNI* RewardedAdsJNI::m_pInstance = nullptr;

RewardedAdsJNI::RewardedAdsJNI() : FullScreenAdsJNI("RewardedAdsJNI") {}

RewardedAdsJNI* RewardedAdsJNI::getInstance() {
    if (!m_pInstance) m_pInstance = new RewardedAdsJNI();
    return m_pInstance;
}

void RewardedAdsJNI::destroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool RewardedAdsJNI::init(JNIEnv* env, jobject thiz) {
    return initAds(env, thiz, "initial JNI RewardedAds class Failed!");
}

void RewardedAdsJNI::onRewardedLoaded() {
    // Creates the facade if it doesn't exist yet; such a fresh one has no listener, so the event
    // ends after the callback step.
    RewardedAds* ads = RewardedAds::getInstance();
    fireAdsCallback(ads->onLoaded);
    // Looked up after the callback step, so the listener registered at that moment is the one
    // told. Null means nobody is listening.
    if (RewardedAdsDelegate* l = ads->getListener()) l->onRewardedLoaded();
}

void RewardedAdsJNI::onRewardedFailed(const std::string& error) {
    RewardedAds* ads = RewardedAds::getInstance();
    // Callback and listener get the same error text.
    fireAdsCallback(ads->onLoadFailed, error);
    if (RewardedAdsDelegate* l = ads->getListener()) l->onRewardedFailed(error);
}

void RewardedAdsJNI::onRewardedClicked() {
    RewardedAds* ads = RewardedAds::getInstance();
    fireAdsCallback(ads->onClicked);
    if (RewardedAdsDelegate* l = ads->getListener()) l->onRewardedClicked();
}

void RewardedAdsJNI::onRewardedCollapsed() {
    RewardedAds* ads = RewardedAds::getInstance();
    fireAdsCallback(ads->onCollapsed);
    if (RewardedAdsDelegate* l = ads->getListener()) l->onRewardedCollapsed();
}

void RewardedAdsJNI::onRewardedExpanded() {
    RewardedAds* ads = RewardedAds::getInstance();
    fireAdsCallback(ads->onExpanded);
    if (RewardedAdsDelegate* l = ads->getListener()) l->onRewardedExpanded();
}

// Both receivers get the reward: for ("coin", 5, false) the callback is fired with these values
// and then the listener is called with them. Code that pays out in both places would pay twice.
void RewardedAdsJNI::onRewarded(const std::string& item, int amount, bool isSkipped) {
    RewardedAds* ads = RewardedAds::getInstance();
    fireAdsCallback(ads->onRewarded, item, amount, isSkipped);
    if (RewardedAdsDelegate* l = ads->getListener()) l->onRewarded(item, amount, isSkipped);
}

// Java calls these on its own thread; the events continue on the engine thread.
extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeInit(JNIEnv* env, jobject thiz) {
    // Runs directly on Java's calling thread: env can't be used on another thread, and thiz as a
    // local reference doesn't outlive this call.
    RewardedAdsJNI::getInstance()->init(env, thiz);
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedLoaded(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { RewardedAdsJNI::getInstance()->onRewardedLoaded(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedFailed(JNIEnv* env, jobject, jstring error) {
    // Converted here because neither env nor the jstring may be used in the posted task.
    std::string text = JNIHelper::jstringToString(env, error);
    engine::HandOffQueue::getInstance()->post([text] { RewardedAdsJNI::getInstance()->onRewardedFailed(text); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedClicked(JNIEnv*, jobject) {
    // The bridge is looked up when the task runs, not when it is posted, so the task holds no
    // pointer to an instance that may be deleted before then.
    engine::HandOffQueue::getInstance()->post([] { RewardedAdsJNI::getInstance()->onRewardedClicked(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedCollapsed(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { RewardedAdsJNI::getInstance()->onRewardedCollapsed(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedExpanded(JNIEnv*, jobject) {
    engine::HandOffQueue::getInstance()->post([] { RewardedAdsJNI::getInstance()->onRewardedExpanded(); });
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded(JNIEnv* env, jobject,
                                                                                     jstring item, jint amount,
                                                                                     jboolean isSkipped) {
    // The item text is copied out of Java while the reference is still valid.
    std::string text = JNIHelper::jstringToString(env, item);
    int count = amount;
    // Only the value 1 gives true; anything else counts as false.
    bool flag = isSkipped == JNI_TRUE;
    // Captured by value, since these locals are gone once the native returns, possibly before the
    // task runs.
    engine::HandOffQueue::getInstance()->post(
        [text, count, flag] { RewardedAdsJNI::getInstance()->onRewarded(text, count, flag); });
}

}  // extern "C"
