/*
 * Passes each rectangle request to RectAdsJNI and holds the listener which that bridge reads when
 * an event comes back.
 */
#include "services/RectAds.h"

#include "services/RectAdsJNI.h"

RectAds* RectAds::m_pInstance = nullptr;

RectAds* RectAds::getInstance() {
    if (!m_pInstance) m_pInstance = new RectAds();
    return m_pInstance;
}

void RectAds::destroyInstance() {
    // The listener itself isn't deleted, but its registration is lost: the next instance starts
    // with a null listener until setListener is called.
    delete m_pInstance;
    m_pInstance = nullptr;
}

void RectAds::show() { RectAdsJNI::getInstance()->show(); }
void RectAds::preload() { RectAdsJNI::getInstance()->preload(); }
void RectAds::setAutoShow(bool autoShow) { RectAdsJNI::getInstance()->setAutoShow(autoShow); }
bool RectAds::isAutoShow() { return RectAdsJNI::getInstance()->isAutoShow(); }
void RectAds::remove() { RectAdsJNI::getInstance()->remove(); }
void RectAds::setVisible(bool visible) { RectAdsJNI::getInstance()->setVisible(visible); }
void RectAds::setDebugMode(bool on) { RectAdsJNI::getInstance()->setDebugMode(on); }
