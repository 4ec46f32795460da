#include "services/InterstitialAds.h"

#include "services/InterstitialAdsJNI.h"

InterstitialAds* InterstitialAds::m_pInstance = nullptr;

InterstitialAds* InterstitialAds::getInstance() {
    if (!m_pInstance) m_pInstance = new InterstitialAds();
    return m_pInstance;
}

void InterstitialAds::destroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool InterstitialAds::show() { return InterstitialAdsJNI::getInstance()->show(); }
void InterstitialAds::preload() { InterstitialAdsJNI::getInstance()->preload(); }
void InterstitialAds::setAutoShow(bool autoShow) { InterstitialAdsJNI::getInstance()->setAutoShow(autoShow); }
bool InterstitialAds::isAutoShow() { return InterstitialAdsJNI::getInstance()->isAutoShow(); }
bool InterstitialAds::isPreloaded() { return InterstitialAdsJNI::getInstance()->isPreloaded(); }
void InterstitialAds::setDebugMode(bool on) { InterstitialAdsJNI::getInstance()->setDebugMode(on); }
