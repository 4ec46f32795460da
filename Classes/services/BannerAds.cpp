/*
 * Stands between the game and the banner's Java bridge. Commands go down to BannerAdsJNI, while
 * events come back up when the bridge reads the callbacks and listener stored in this singleton.
 */
#include "services/BannerAds.h"

#include "services/BannerAdsJNI.h"

BannerAds* BannerAds::m_pInstance = nullptr;

BannerAds* BannerAds::getInstance() {
    if (!m_pInstance) m_pInstance = new BannerAds();
    return m_pInstance;
}

// The installed callbacks and the listener go with the instance. The next one starts with none,
// and banner events reach nobody until they are set again.
void BannerAds::destroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

void BannerAds::show() { BannerAdsJNI::getInstance()->show(); }
void BannerAds::preload() { BannerAdsJNI::getInstance()->preload(); }
void BannerAds::setAutoShow(bool autoShow) { BannerAdsJNI::getInstance()->setAutoShow(autoShow); }
bool BannerAds::isAutoShow() { return BannerAdsJNI::getInstance()->isAutoShow(); }
void BannerAds::remove() { BannerAdsJNI::getInstance()->remove(); }
void BannerAds::setVisible(bool visible) { BannerAdsJNI::getInstance()->setVisible(visible); }
void BannerAds::setDebugMode(bool on) { BannerAdsJNI::getInstance()->setDebugMode(on); }
void BannerAds::setLayout(LAYOUT_TYPE layout) { BannerAdsJNI::getInstance()->setLayout(layout); }
float BannerAds::getBannerWidth() { return BannerAdsJNI::getInstance()->getBannerWidth(); }
float BannerAds::getBannerHeight() { return BannerAdsJNI::getInstance()->getBannerHeight(); }
