#pragma once

#include <functional>
#include <string>

#include "services/AdsCallbacks.h"
#include "services/AdsDelegates.h"

// Facade of the rewarded component. Lives until the process ends.
class RewardedAds : public AdsCallbacks {
public:
    static RewardedAds* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    void setListener(RewardedAdsDelegate* listener) { m_listener = listener; }
    RewardedAdsDelegate* getListener() const { return m_listener; }

    bool show();
    void preload();
    void setAutoShow(bool autoShow);
    bool isAutoShow();
    bool isPreloaded();
    void setDebugMode(bool on);

    // Item, amount and flag of a granted reward.
    std::function<void(const std::string&, int, bool)> onRewarded;

private:
    RewardedAds() = default;
    static RewardedAds* m_pInstance;
    RewardedAdsDelegate* m_listener = nullptr;  // borrowed; the manager lives for the process
};
