// The game's single contact with the ads SDK.
#include "game/online/AdManager.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/device/Device.h"
#include "game/core/GameManager.h"
#include "game/meta/MainMenu.h"
#include "game/meta/ShopRules.h"
#include "game/online/OnlineSettings.h"

#if __has_include("game/modes/speed/SpeedModeManager.h")
#include "game/modes/speed/SpeedModeManager.h"
#define MW_HAS_SPEED_MODE 1
#endif

namespace mw {

namespace {

// A null object is skipped, so a scene without a stone cleaner is tolerated.
void Activate(Object* o) {
    if (o) o->SetActive(true);
}

}  // namespace

// Resets the shared ad state and copies the deployment settings; without settings the fields keep
// their defaults, so isTestAd stays true.
void AdManager::Awake() {
    onAd = false;
    adType = 0;
    if (!object().transform.parent()) object().DontDestroyOnLoad();
    if (const auto& s = OnlineSettings::Current()) {
        playStoreID = s->playStoreID;
        appStoreID = s->appStoreID;
        isTestAd = s->isTestAd;
    }
    Ads::SetFinishHandler([this](const std::string& placement, ShowResult result) {
        OnAdsDidFinish(placement, result);
    });
}

// The finish handler set in Awake captures this, so it must not outlive the component. The check
// leaves the handler alone when another manager is the current instance.
void AdManager::OnDestroy() {
    if (instance == this) Ads::SetFinishHandler(nullptr);
}

void AdManager::Start() {
    Log::Write(Device::InternetReachable() ? "Network Available" : "Network Not Available");
}

void AdManager::InitializeAdvertisement() {
    isTargetPlayStore = true;
    Ads::Sdk().Initialize(playStoreID, isTestAd);
}

void AdManager::PlayIntersitialAd() {
    if (!Ads::Sdk().IsReady(interstitialAd)) return;
    adType = 1;
    Ads::Sdk().Show(interstitialAd);
}

bool AdManager::ShowRewarded(int32_t type) {
    if (!Ads::Sdk().IsReady(rewardedVideoAd)) return false;
    // Kinds 2, 3 and 4 share one placement, so the finish report can tell them apart only by the
    // kind recorded here.
    adType = type;
    Ads::Sdk().Show(rewardedVideoAd);
    Time::timeScale = 0.f;
    return true;
}

void AdManager::PlayRewardedVideoAd() {
    // Readiness is tested before onAd is raised: only a finish report lowers the flag again, so
    // raising it with no advertisement to show would leave it set.
    if (!Ads::Sdk().IsReady(rewardedVideoAd)) return;
    onAd = true;
    ShowRewarded(2);
    if (GameManager::instance) Activate(GameManager::instance->stoneCleaner);
    Time::timeScale = 0.f;
}

void AdManager::PlayRewardedVideoAd_Speed() {
    if (!Ads::Sdk().IsReady(rewardedVideoAd)) return;
    onAd = true;
    ShowRewarded(2);
#ifdef MW_HAS_SPEED_MODE
    if (SpeedModeManager::instance) Activate(SpeedModeManager::instance->stoneCleaner);
#endif
    Time::timeScale = 0.f;
}

void AdManager::PlayShopRewardedVideoAd() {
    if (Device::InternetReachable()) ShowRewarded(3);
}

void AdManager::PlayPremiumBoxRewardedVideoAd() {
    if (Device::InternetReachable()) ShowRewarded(4);
}

int32_t AdManager::GetRandomNumber() { return ShopRules::AdRewardAmount(); }

// Ends every advertisement, whatever its kind. The flag and the clock are restored before the
// result is looked at, so a skipped or failed one also sets the game running again; only a
// finished one can reach the rewards.
void AdManager::OnAdsDidFinish(const std::string& placement, ShowResult result) {
    Log::Write("AD Finish " + std::to_string(adType));
    onAd = false;
    Time::timeScale = 1.f;
    if (result != ShowResult::Finished) return;
    if (placement == rewardedVideoAd) {
        Log::Write("Reward The player");
        MainMenu* menu = MainMenu::instance;
        // Both menu rewards need a live MainMenu; if it is gone when the report arrives, nothing
        // is granted.
        if (adType == 3 && menu) {
            const ShopRules::Reward reward = ShopRules::GrantAdReward(menu->progress);
            menu->RewardCoinAndJewel(reward.coins, reward.jewels);
        } else if (adType == 4 && menu) {
            menu->ADPremiumBoxOpen();
        }
    }
    if (placement == interstitialAd) Log::Write("Finished interstitial");
}

}  // namespace mw
