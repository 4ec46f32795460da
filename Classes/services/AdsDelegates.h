/*
 * Gives each of the five ad kinds its own listener interface, with empty bodies for the events a
 * listener ignores. The operation names carry the kind, so one class can inherit all five, as
 * AdsManager does, and override each event separately without two bases clashing.
 */
#pragma once

#include <string>

// Listener interfaces of the ads facades. Every operation has an empty default body, so a
// listener overrides only what it needs. Listeners are never deleted through these bases.

class BannerAdsDelegate {
public:
    virtual void onBannerLoaded() {}
    virtual void onBannerLoadFailed(const std::string& error) {}
    virtual void onBannerClicked() {}
    virtual void onBannerExpanded() {}
    virtual void onBannerCollapsed() {}

protected:
    // Protected and non-virtual: deleting through a BannerAdsDelegate pointer does not compile, so
    // the owner of the concrete listener must destroy it by its own type.
    ~BannerAdsDelegate() = default;
};

class RectAdsDelegate {
public:
    virtual void onRectLoaded() {}
    virtual void onRectLoadFailed(const std::string& error) {}
    virtual void onRectClicked() {}
    virtual void onRectExpanded() {}
    virtual void onRectCollapsed() {}

protected:
    ~RectAdsDelegate() = default;
};

class InterstitialAdsDelegate {
public:
    virtual void onInterstitialLoaded() {}
    virtual void onInterstitialFailed(const std::string& error) {}
    virtual void onInterstitialClicked() {}
    virtual void onInterstitialExpanded() {}
    virtual void onInterstitialCollapsed() {}

protected:
    ~InterstitialAdsDelegate() = default;
};

class CrosspromoAdsDelegate {
public:
    virtual void onCrosspromoLoaded() {}
    virtual void onCrosspromoFailed(const std::string& error) {}
    virtual void onCrosspromoClicked() {}
    virtual void onCrosspromoExpanded() {}
    virtual void onCrosspromoCollapsed() {}

protected:
    ~CrosspromoAdsDelegate() = default;
};

class RewardedAdsDelegate {
public:
    virtual void onRewardedLoaded() {}
    virtual void onRewardedFailed(const std::string& error) {}
    virtual void onRewardedClicked() {}
    virtual void onRewardedExpanded() {}
    // Separate from the collapse event. It carries the item, its amount and the skipped flag, and
    // has no counterpart in the other four interfaces.
    virtual void onRewarded(const std::string& item, int amount, bool isSkipped) {}
    virtual void onRewardedCollapsed() {}

protected:
    ~RewardedAdsDelegate() = default;
};
