/*
 * Passes rewarded requests to RewardedAdsJNI, and holds the reward callback and the listener which
 * that bridge reads when events return.
 */
#include "services/RewardedAds.h"

#include "services/RewardedAdsJNI.h"

RewardedAds* RewardedAds::m_pInstance = nullptr;

RewardedAds* RewardedAds::getInstance() {
    if (!m_pInstance) m_pInstance = new RewardedAds();
    return m_pInstance;
}

void RewardedAds::destroyInstance() {
    // onRewarded and the listener registration go with the instance; set both again on the next
    // one, or granted rewards reach nobody.
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool RewardedAds::show() { return RewardedAdsJNI::getInstance()->show(); }
void RewardedAds::preload() { RewardedAdsJNI::getInstance()->preload(); }
void RewardedAds::setAutoShow(bool autoShow) { RewardedAdsJNI::getInstance()->setAutoShow(autoShow); }
bool RewardedAds::isAutoShow() { return RewardedAdsJNI::getInstance()->isAutoShow(); }
bool RewardedAds::isPreloaded() { return RewardedAdsJNI::getInstance()->isPreloaded(); }
void RewardedAds::setDebugMode(bool on) { RewardedAdsJNI::getInstance()->setDebugMode(on); }
