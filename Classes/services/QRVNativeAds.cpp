/*
 * Passes each banner request straight to NativeBannerAdsJNI, whose instance is fetched anew for
 * every call, so this facade holds no pointer that could go stale when the bridge is destroyed.
 */
#include "services/QRVNativeAds.h"

#include <cstdio>

#include "services/NativeBannerAdsJNI.h"

QRVNativeAds* QRVNativeAds::m_pInstance = nullptr;

QRVNativeAds* QRVNativeAds::getInstance() {
    if (!m_pInstance) m_pInstance = new QRVNativeAds();
    return m_pInstance;
}

void QRVNativeAds::destroyInstance() {
    // Callbacks set on this instance are lost with it, and pointers kept from getInstance()
    // dangle; fetch the facade again and set the callbacks anew.
    delete m_pInstance;
    m_pInstance = nullptr;
}

void QRVNativeAds::show() { NativeBannerAdsJNI::getInstance()->show(); }

void QRVNativeAds::preload() {
    std::puts("QRVNativeAds");
    NativeBannerAdsJNI::getInstance()->preload();
}

void QRVNativeAds::setAutoShow(bool autoShow) { NativeBannerAdsJNI::getInstance()->setAutoShow(autoShow); }
bool QRVNativeAds::isAutoShow() { return NativeBannerAdsJNI::getInstance()->isAutoShow(); }
void QRVNativeAds::remove() { NativeBannerAdsJNI::getInstance()->remove(); }
void QRVNativeAds::setVisible(bool visible) { NativeBannerAdsJNI::getInstance()->setVisible(visible); }
void QRVNativeAds::setDebugMode(bool on) { NativeBannerAdsJNI::getInstance()->setDebugMode(on); }
void QRVNativeAds::setLayout(NativeAdsLayoutType layout) { NativeBannerAdsJNI::getInstance()->setLayout(layout); }
