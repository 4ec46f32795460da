#pragma once

#include <functional>
#include <string>

#include "services/AdsDelegates.h"
#include "services/AdsTypes.h"

// The game's single entry to advertising. Forwards to one facade per kind and passes the Java
// component's events to the public callbacks below. Events arrive from Java on its own thread and
// are handed to the engine thread first, so the callbacks and the counter are only touched there.
// Lives from the first getInstance() to the end of the process.
class AdsManager final : public BannerAdsDelegate,
                   public RectAdsDelegate,
                   public InterstitialAdsDelegate,
                   public CrosspromoAdsDelegate,
                   public RewardedAdsDelegate {
public:
    static AdsManager* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    void preloadAllAds();
    void preloadAds(ADS_TYPE kind);
    // Banner and rectangle: true; full-screen kinds: the component's answer; other values: false.
    bool showAds(ADS_TYPE kind);
    void removeAds(ADS_TYPE kind);
    // Changes the banner or rectangle visibility for the moment only (the next outermost
    // resumeAds restores what showAds / removeAds recorded).
    void setVisiable(ADS_TYPE kind, bool visible);
    // Nested hide / restore of the banner or rectangle.
    void pauseAds(ADS_TYPE kind);
    void resumeAds(ADS_TYPE kind);
    void setDebugMode(bool on);
    void setLayoutBanner(LAYOUT_TYPE layout);
    // True while a full-screen advertisement has expanded and not yet collapsed.
    bool isFullScreenShowing();
    float getBannerWidth();
    float getBannerHeight();

    // Banner listener.
    void onBannerLoaded() override {}
    void onBannerLoadFailed(const std::string& error) override {}
    void onBannerClicked() override {}
    void onBannerExpanded() override {}
    void onBannerCollapsed() override {}

    virtual void initBannerAdsDelegate();
    virtual void initInterstitialAdsDelegate();
    virtual void initRewardedAdsDelegate();
    virtual void initCrosspromoAdsDelegate();
    virtual void initRectAdsDelegate();
    virtual void initNativeAdsDelegate();

    // Rectangle listener.
    void onRectLoaded() override {}
    void onRectLoadFailed(const std::string& error) override {}
    void onRectClicked() override {}
    void onRectExpanded() override {}
    void onRectCollapsed() override {}

    // Full-screen listeners: expansions and collapses keep the full-screen counter.
    void onInterstitialLoaded() override {}
    void onInterstitialFailed(const std::string& error) override {}
    void onInterstitialClicked() override {}
    void onInterstitialExpanded() override;
    void onInterstitialCollapsed() override;

    void onCrosspromoLoaded() override {}
    void onCrosspromoFailed(const std::string& error) override {}
    void onCrosspromoClicked() override {}
    void onCrosspromoExpanded() override;
    void onCrosspromoCollapsed() override;

    void onRewardedLoaded() override {}
    void onRewardedFailed(const std::string& error) override {}
    void onRewardedClicked() override {}
    void onRewardedExpanded() override;
    void onRewarded(const std::string& item, int amount, bool isSkipped) override {}
    void onRewardedCollapsed() override;

    // Event callbacks, empty at start; users assign and clear them directly (engine thread).
    std::function<void(ADS_TYPE)> onAdsLoaded;
    std::function<void(const std::string&, ADS_TYPE)> onAdsLoadFailed;
    std::function<void(ADS_TYPE)> onAdsClicked;
    std::function<void(ADS_TYPE)> onAdsExpanded;
    std::function<void(ADS_TYPE)> onAdsCollapsed;
    std::function<void(const std::string&, int, bool)> onAdsRewarded;

private:
    AdsManager();
    ~AdsManager() = default;
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    void fullScreenExpanded();
    void fullScreenCollapsed();

    static AdsManager* m_pInstance;

    int m_fullScreenCount = 0;  // never below 0
    bool m_bannerShown = false;
    bool m_rectShown = false;
    int m_bannerPauseDepth = 0;
    int m_rectPauseDepth = 0;
};
