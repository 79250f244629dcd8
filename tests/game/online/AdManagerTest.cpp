// The advertising flow with a scripted SDK: what each finish report grants, and the clock.
#include "game/online/AdManager.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/device/Device.h"
#include "game/meta/MainMenu.h"
#include "game/meta/MenuSceneFixture.h"
#include "game/meta/RandomBox.h"
#include "support/EngineFixture.h"

namespace mw::test {
namespace {

// Ready when told; records what it was asked to show.
class ScriptedAds : public AdsSdk {
public:
    bool ready = true;
    // Show only records the request; no advertisement ends by itself, so a test must report the
    // end through Ads::ReportFinish.
    std::vector<std::string> shown;
    std::string initialisedWith;
    bool testMode = false;
    void Initialize(const std::string& id, bool test) override {
        initialisedWith = id;
        testMode = test;
    }
    bool IsReady(const std::string&) override { return ready; }
    void Show(const std::string& placement) override { shown.push_back(placement); }
};

class AdManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto sdk = std::make_unique<ScriptedAds>();
        // Taken before the move, since Ads owns the SDK from then on. The pointer may be used only
        // while this SDK is installed.
        ads = sdk.get();
        Ads::SetSdk(std::move(sdk));
        Device::SetInternetOverride(true);
        Scene::BuildScope scope;
        menu = &CreateObject("MainMenu").Add<MainMenu>();
        manager = &CreateObject("AdManager").Add<AdManager>();
        menu->progress.coin = 1000;
        menu->progress.jewel = 50;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Ads::SetSdk(nullptr);
        // An empty optional takes the override away, whereas false would leave the device offline
        // for later tests.
        Device::SetInternetOverride(std::nullopt);
    }

    ScriptedAds* ads = nullptr;
    MainMenu* menu = nullptr;
    AdManager* manager = nullptr;
};

TEST_F(AdManagerTest, AFinishedMenuRewardPaysCoinsAndJewelsAndRestartsTheClock) {
    Frames(1);
    Random::Seed(7);
    manager->PlayShopRewardedVideoAd();
    ASSERT_EQ(ads->shown, std::vector<std::string>{"rewardedVideo"});
    EXPECT_EQ(AdManager::adType, 3);
    EXPECT_EQ(Time::timeScale, 0.f);

    // The reward is random, so it is predicted by replaying the generator: same seed, coins drawn
    // first, then jewels. Draws of 12 and 15 would mean 120 coins and 15 jewels. Seeding once more
    // lets the grant draw the same two numbers, and swapping the order of the draws would break
    // the match.
    Random::Seed(7);
    int32_t coins = 10 * AdManager::GetRandomNumber();
    int32_t jewels = AdManager::GetRandomNumber();
    Random::Seed(7);
    LogCapture log;
    Ads::ReportFinish("rewardedVideo", ShowResult::Finished);
    EXPECT_EQ(menu->progress.coin, 1000 + coins);
    EXPECT_EQ(menu->progress.jewel, 50 + jewels);
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_TRUE(log.Contains("AD Finish 3"));
    EXPECT_TRUE(log.Contains("Reward The player"));
}

TEST_F(AdManagerTest, SkippedOrFailedGrantsNothingAndAlwaysRestartsTheClock) {
    // Both results run on one manager, so the second round also shows that a skipped advertisement
    // doesn't block the next.
    for (ShowResult result : {ShowResult::Skipped, ShowResult::Failed}) {
        manager->PlayShopRewardedVideoAd();
        EXPECT_EQ(Time::timeScale, 0.f);
        Ads::ReportFinish("rewardedVideo", result);
        EXPECT_EQ(menu->progress.coin, 1000);
        EXPECT_EQ(menu->progress.jewel, 50);
        EXPECT_EQ(Time::timeScale, 1.f);
    }
}

TEST_F(AdManagerTest, PremiumBoxInterstitialAndReviveGrantNoCurrency) {
    LogCapture log;
    // Just the balances are checked for the premium box here; that a box opens needs the built
    // menu and is tested in AdManagerMenuTest.
    manager->PlayPremiumBoxRewardedVideoAd();
    EXPECT_EQ(AdManager::adType, 4);
    Ads::ReportFinish("rewardedVideo", ShowResult::Finished);
    EXPECT_EQ(menu->progress.jewel, 50);
    EXPECT_EQ(menu->progress.coin, 1000);

    manager->PlayIntersitialAd();
    EXPECT_EQ(AdManager::adType, 1);
    Ads::ReportFinish("video", ShowResult::Finished);
    EXPECT_TRUE(log.Contains("Finished interstitial"));

    manager->PlayRewardedVideoAd();
    // For a revive, onAd is up from the request until the finish report, and the clock stands
    // still for the same time.
    EXPECT_TRUE(AdManager::onAd);
    EXPECT_EQ(AdManager::adType, 2);
    EXPECT_EQ(Time::timeScale, 0.f);
    Ads::ReportFinish("rewardedVideo", ShowResult::Finished);
    EXPECT_FALSE(AdManager::onAd);
    EXPECT_EQ(menu->progress.coin, 1000);
    EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(AdManagerTest, NothingHappensWhenNothingIsReadyOrOffline) {
    ads->ready = false;
    manager->PlayRewardedVideoAd();
    manager->PlayShopRewardedVideoAd();
    manager->PlayIntersitialAd();
    // Now the SDK is ready but the device is offline, so the two conditions are tested apart.
    ads->ready = true;
    Device::SetInternetOverride(false);
    manager->PlayShopRewardedVideoAd();
    manager->PlayPremiumBoxRewardedVideoAd();
    EXPECT_TRUE(ads->shown.empty());
    EXPECT_FALSE(AdManager::onAd);
    EXPECT_EQ(AdManager::adType, 0);
    // The clock must keep running when nothing is shown, because no finish report would come to
    // restart it.
    EXPECT_EQ(Time::timeScale, 1.f);

    manager->playStoreID = "1234567";
    // The device is still set offline, yet the SDK gets its id and test mode: initialising doesn't
    // depend on a connection.
    manager->InitializeAdvertisement();
    EXPECT_TRUE(manager->isTargetPlayStore);
    EXPECT_EQ(ads->initialisedWith, "1234567");
    EXPECT_TRUE(ads->testMode);
}

TEST_F(AdManagerTest, TheBuiltInSdkNeverHasAnAdvertisement) {
    // This replaces the scripted SDK, so `ads` must not be used below.
    Ads::SetSdk(nullptr);
    manager->InitializeAdvertisement();
    manager->PlayShopRewardedVideoAd();
    manager->PlayRewardedVideoAd();
    EXPECT_EQ(AdManager::adType, 0);
    EXPECT_FALSE(AdManager::onAd);
}

TEST(AdRewardAmount, StaysInItsThreeBands) {
    Random::Seed(11);
    int low = 0, mid = 0, high = 0;
    for (int i = 0; i < 20000; ++i) {
        int32_t n = AdManager::GetRandomNumber();
        ASSERT_GE(n, 10);
        ASSERT_LE(n, 100);
        (n <= 20 ? low : n <= 50 ? mid : high)++;
    }
    // 95 %, about 4.7 % and 0.3 % (the bands share their end values).
    EXPECT_GT(low, 18500);
    // Of 20000 draws about 19000, 940 and 60 are expected; the limits 18500, 600 and 200 leave
    // room for chance, and the fixed seed makes the counts repeatable.
    EXPECT_GT(mid, 600);
    EXPECT_LT(high, 200);
}

// In the menu as built: a finished premium box advertisement opens a box for nothing.
class AdManagerMenuTest : public MenuSceneFixture {};

TEST_F(AdManagerMenuTest, AFinishedPremiumBoxAdOpensABoxWithoutPayment) {
    auto sdk = std::make_unique<ScriptedAds>();
    Ads::SetSdk(std::move(sdk));
    Device::SetInternetOverride(true);
    MainMenu& m = OpenMenu();
    m.CloseTutorialMessage();
    ASSERT_NE(AdManager::instance, nullptr);
    int32_t jewels = m.progress.jewel, coins = m.progress.coin;
    AdManager::instance->PlayPremiumBoxRewardedVideoAd();
    Ads::ReportFinish("rewardedVideo", ShowResult::Finished);
    Frames(2);
    // lastResult is the proof that a box was opened; unchanged balances alone would also hold if
    // the report did nothing.
    EXPECT_TRUE(RandomBox::instance->lastResult.has_value());
    EXPECT_EQ(m.progress.jewel, jewels);
    EXPECT_EQ(m.progress.coin, coins);
    EXPECT_EQ(Time::timeScale, 1.f);
    Ads::SetSdk(nullptr);
}

}  // namespace
}  // namespace mw::test
