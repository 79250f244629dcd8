// The game's single contact with the ads SDK: an interstitial, the rewarded revive of each mode,
// the menu's rewarded coins and jewels and its rewarded premium box. Nothing in the game calls
// these today: the menu hides the two buttons and the result panels never offer the revive.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/ads/Ads.h"

namespace mw {

class AdManager : public Component, public Singleton<AdManager> {
public:
    // A revive advertisement is on screen (the game managers then open no pause panel).
    static inline bool onAd = false;
    // Kind of the last advertisement shown: 0 none, 1 interstitial, 2 revive, 3 menu reward,
    // 4 premium box.
    static inline int32_t adType = 0;

    // Deployment settings (OnlineSettings), taken on creation.
    std::string playStoreID;
    std::string appStoreID;  // kept, not used
    bool isTestAd = true;

    const std::string interstitialAd = "video";
    const std::string rewardedVideoAd = "rewardedVideo";
    bool isTargetPlayStore = false;

    void InitializeAdvertisement();
    void PlayIntersitialAd();
    void PlayRewardedVideoAd();
    void PlayRewardedVideoAd_Speed();
    void PlayShopRewardedVideoAd();
    void PlayPremiumBoxRewardedVideoAd();
    // One reward amount (ShopRules::AdRewardAmount).
    static int32_t GetRandomNumber();

    // The SDK's finish report.
    void OnAdsDidFinish(const std::string& placement, ShowResult result);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Shows a rewarded advertisement of kind `type` and stops the game clock; false when none is
    // ready.
    bool ShowRewarded(int32_t type);
};

}  // namespace mw
