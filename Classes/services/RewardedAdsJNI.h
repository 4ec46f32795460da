#pragma once

#include <jni.h>

#include <string>

#include "services/FullScreenAdsJNI.h"

// Bridge to com.common.android.ads.jni.RewardedAdsJni. The event operations run on the engine
// thread (the natives hand them over) and reach the facade's callback, then its listener.
class RewardedAdsJNI : public FullScreenAdsJNI {
public:
    static RewardedAdsJNI* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    bool init(JNIEnv* env, jobject thiz);

    void onRewardedLoaded();
    void onRewardedFailed(const std::string& error);
    void onRewardedClicked();
    void onRewardedCollapsed();
    void onRewardedExpanded();
    void onRewarded(const std::string& item, int amount, bool isSkipped);

private:
    RewardedAdsJNI();
    static RewardedAdsJNI* m_pInstance;
};
