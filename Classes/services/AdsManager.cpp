/*
 * Joins five ad facades to one manager object. Construction gives each facade two routes back
 * here: callbacks that pass an event to the manager's public slots, and a listener pointer through
 * which the full-screen kinds keep one shared counter. Requests go the other way, to the facade
 * chosen by kind. For the banner and rectangle the manager also records whether they were last
 * shown or removed and how many pauses are open, and resuming works from that record.
 */
#include "services/AdsManager.h"

#include "services/BannerAds.h"
#include "services/CrosspromoAds.h"
#include "services/InterstitialAds.h"
#include "services/RectAds.h"
#include "services/RewardedAds.h"

AdsManager* AdsManager::m_pInstance = nullptr;

namespace {

// Points a facade's callbacks at the manager's, tagged with the facade's kind.
template <typename Facade>
void forwardCallbacks(Facade* ads, AdsManager* manager, ADS_TYPE kind) {
    // The lambda holds the manager's address, not a copy of its slot, so the slot is read when the
    // event fires: a callback assigned to onAdsLoaded after construction is still called, and a
    // cleared one is skipped.
    ads->onLoaded = [manager, kind] { fireAdsCallback(manager->onAdsLoaded, kind); };
    ads->onLoadFailed = [manager, kind](const std::string& error) {
        fireAdsCallback(manager->onAdsLoadFailed, error, kind);
    };
    ads->onClicked = [manager, kind] { fireAdsCallback(manager->onAdsClicked, kind); };
    ads->onExpanded = [manager, kind] { fireAdsCallback(manager->onAdsExpanded, kind); };
    ads->onCollapsed = [manager, kind] { fireAdsCallback(manager->onAdsCollapsed, kind); };
}

}  // namespace

AdsManager* AdsManager::getInstance() {
    if (!m_pInstance) m_pInstance = new AdsManager();
    return m_pInstance;
}

void AdsManager::destroyInstance() {
    delete m_pInstance;
    // getInstance() tests this pointer, so it must be null again before a fresh instance can be
    // made.
    m_pInstance = nullptr;
}

AdsManager::AdsManager() {
    // Virtual calls in a constructor stay in this class, which is what is wanted here.
    AdsManager::initBannerAdsDelegate();
    AdsManager::initInterstitialAdsDelegate();
    AdsManager::initCrosspromoAdsDelegate();
    AdsManager::initRectAdsDelegate();
    AdsManager::initRewardedAdsDelegate();
    AdsManager::initNativeAdsDelegate();
}

void AdsManager::initBannerAdsDelegate() {
    BannerAds* ads = BannerAds::getInstance();
    forwardCallbacks(ads, this, ADS_BANNER);
    ads->setListener(static_cast<BannerAdsDelegate*>(this));
}

void AdsManager::initInterstitialAdsDelegate() {
    InterstitialAds* ads = InterstitialAds::getInstance();
    forwardCallbacks(ads, this, ADS_INTERSTITIAL);
    ads->setListener(static_cast<InterstitialAdsDelegate*>(this));
}

void AdsManager::initRewardedAdsDelegate() {
    RewardedAds* ads = RewardedAds::getInstance();
    forwardCallbacks(ads, this, ADS_REWARDED);
    AdsManager* manager = this;
    // The reward event lies outside the five shared callbacks, so it is wired by hand. It passes
    // no kind, because only this facade raises it.
    ads->onRewarded = [manager](const std::string& item, int amount, bool isSkipped) {
        fireAdsCallback(manager->onAdsRewarded, item, amount, isSkipped);
    };
    ads->setListener(static_cast<RewardedAdsDelegate*>(this));
}

void AdsManager::initCrosspromoAdsDelegate() {
    CrosspromoAds* ads = CrosspromoAds::getInstance();
    forwardCallbacks(ads, this, ADS_CROSSPROMO);
    ads->setListener(static_cast<CrosspromoAdsDelegate*>(this));
}

void AdsManager::initRectAdsDelegate() {
    RectAds* ads = RectAds::getInstance();
    forwardCallbacks(ads, this, ADS_RECT);
    ads->setListener(static_cast<RectAdsDelegate*>(this));
}

// The native banner is not managed here.
void AdsManager::initNativeAdsDelegate() {}

void AdsManager::preloadAllAds() {
    BannerAds::getInstance()->preload();
    // Auto-show is switched off here for the banner and rectangle only. preloadAds() leaves that
    // setting as it is.
    BannerAds::getInstance()->setAutoShow(false);
    RectAds::getInstance()->preload();
    RectAds::getInstance()->setAutoShow(false);
    InterstitialAds::getInstance()->preload();
    CrosspromoAds::getInstance()->preload();
    RewardedAds::getInstance()->preload();
}

void AdsManager::preloadAds(ADS_TYPE kind) {
    switch (kind) {
        case ADS_BANNER: BannerAds::getInstance()->preload(); break;
        case ADS_RECT: RectAds::getInstance()->preload(); break;
        case ADS_INTERSTITIAL: InterstitialAds::getInstance()->preload(); break;
        case ADS_CROSSPROMO: CrosspromoAds::getInstance()->preload(); break;
        case ADS_REWARDED: RewardedAds::getInstance()->preload(); break;
    }
}

bool AdsManager::showAds(ADS_TYPE kind) {
    switch (kind) {
        case ADS_BANNER:
            BannerAds::getInstance()->show();
            m_bannerShown = true;
            // Showing cancels pauses still open. After two pauses and a show the depth is 0, and
            // the two late resumes keep it at 0 and merely set the banner visible again.
            m_bannerPauseDepth = 0;
            return true;
        case ADS_RECT:
            RectAds::getInstance()->show();
            m_rectShown = true;
            m_rectPauseDepth = 0;
            return true;
        case ADS_INTERSTITIAL: return InterstitialAds::getInstance()->show();
        case ADS_CROSSPROMO: return CrosspromoAds::getInstance()->show();
        case ADS_REWARDED: return RewardedAds::getInstance()->show();
    }
    // Reached only by a value outside the five kinds, since each case above returns.
    return false;
}

// Full-screen kinds are ignored. The pause depth is kept, so a resume that follows finds the shown
// flag false and leaves the view hidden.
void AdsManager::removeAds(ADS_TYPE kind) {
    if (kind == ADS_BANNER) {
        BannerAds::getInstance()->remove();
        m_bannerShown = false;
    } else if (kind == ADS_RECT) {
        RectAds::getInstance()->remove();
        m_rectShown = false;
    }
}

void AdsManager::setVisiable(ADS_TYPE kind, bool visible) {
    if (kind == ADS_BANNER)
        BannerAds::getInstance()->setVisible(visible);
    else if (kind == ADS_RECT)
        RectAds::getInstance()->setVisible(visible);
}

void AdsManager::pauseAds(ADS_TYPE kind) {
    if (kind == ADS_BANNER) {
        // Counts even when no banner is shown, so each pause needs its own resume. Pause, pause,
        // resume leaves the depth at 1 and the banner hidden; the second resume reaches 0 and
        // restores the recorded state.
        ++m_bannerPauseDepth;
        BannerAds::getInstance()->setVisible(false);
    } else if (kind == ADS_RECT) {
        ++m_rectPauseDepth;
        RectAds::getInstance()->setVisible(false);
    }
}

// An unmatched resume does not leave credit for a later pause: the depth stays at 0.
void AdsManager::resumeAds(ADS_TYPE kind) {
    if (kind == ADS_BANNER) {
        if (m_bannerPauseDepth > 0) --m_bannerPauseDepth;
        // Also runs for an unmatched resume, which therefore overrides an earlier setVisiable()
        // with the recorded state.
        if (m_bannerPauseDepth < 1) BannerAds::getInstance()->setVisible(m_bannerShown);
    } else if (kind == ADS_RECT) {
        if (m_rectPauseDepth > 0) --m_rectPauseDepth;
        if (m_rectPauseDepth < 1) RectAds::getInstance()->setVisible(m_rectShown);
    }
}

void AdsManager::setDebugMode(bool on) {
    BannerAds::getInstance()->setDebugMode(on);
    InterstitialAds::getInstance()->setDebugMode(on);
    CrosspromoAds::getInstance()->setDebugMode(on);
    RewardedAds::getInstance()->setDebugMode(on);
    RectAds::getInstance()->setDebugMode(on);
}

void AdsManager::setLayoutBanner(LAYOUT_TYPE layout) {
    BannerAds::getInstance()->setLayout(layout);
}

bool AdsManager::isFullScreenShowing() {
    return m_fullScreenCount > 0;
}

float AdsManager::getBannerWidth() {
    return BannerAds::getInstance()->getBannerWidth();
}

float AdsManager::getBannerHeight() {
    return BannerAds::getInstance()->getBannerHeight();
}

void AdsManager::fullScreenExpanded() {
    // A count rather than a flag, because three kinds share it: if two have expanded and one
    // collapses, 1 remains and isFullScreenShowing() is still true.
    ++m_fullScreenCount;
}

// A collapse without an expansion must not hide a later real expansion.
void AdsManager::fullScreenCollapsed() {
    // Without the test a stray collapse would give -1, and the next expansion would only bring it
    // to 0, which reads as nothing showing.
    if (m_fullScreenCount > 0) --m_fullScreenCount;
}

void AdsManager::onInterstitialExpanded() { fullScreenExpanded(); }
void AdsManager::onInterstitialCollapsed() { fullScreenCollapsed(); }
void AdsManager::onCrosspromoExpanded() { fullScreenExpanded(); }
void AdsManager::onCrosspromoCollapsed() { fullScreenCollapsed(); }
void AdsManager::onRewardedExpanded() { fullScreenExpanded(); }
void AdsManager::onRewardedCollapsed() { fullScreenCollapsed(); }
