#include "services/CrosspromoAds.h"

#include "services/CrosspromoAdsJNI.h"

CrosspromoAds* CrosspromoAds::m_pInstance = nullptr;

CrosspromoAds* CrosspromoAds::getInstance() {
    if (!m_pInstance) m_pInstance = new CrosspromoAds();
    return m_pInstance;
}

void CrosspromoAds::destroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool CrosspromoAds::show() { return CrosspromoAdsJNI::getInstance()->show(); }
void CrosspromoAds::preload() { CrosspromoAdsJNI::getInstance()->preload(); }
void CrosspromoAds::setAutoShow(bool autoShow) { CrosspromoAdsJNI::getInstance()->setAutoShow(autoShow); }
bool CrosspromoAds::isAutoShow() { return CrosspromoAdsJNI::getInstance()->isAutoShow(); }
bool CrosspromoAds::isPreloaded() { return CrosspromoAdsJNI::getInstance()->isPreloaded(); }
void CrosspromoAds::setDebugMode(bool on) { CrosspromoAdsJNI::getInstance()->setDebugMode(on); }
