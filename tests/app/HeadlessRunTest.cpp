#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/AutoplayBackend.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/device/Storage.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/enemies/Meteorite.h"
#include "game/meta/SaveClass.h"
#include "game/meta/SettingsSaveClass.h"
#include "scenes/Scenes.h"
#include "scenes/game/GameResultProbe.h"

namespace mw {
namespace {

struct Outcome {
    int32_t score, level, lives, kills, crashes;
    int menuLoads, originalLoads, speedLoads;
    bool operator==(const Outcome&) const = default;
};

// A whole session as `meteorward --headless --autoplay` plays it; `betweenFrames` runs after each
// frame.
Outcome Play(int scene, uint64_t seed, double seconds, const std::string& dataDir,
             const std::function<void()>& betweenFrames = {}) {
    Runtime::ResetAll();
    Storage::SetDataDir(dataDir);
    Random::Seed(seed);
    HeadlessBackend headless;
    AutoplayBackend bot(headless);
    Runtime runtime(bot);
    RegisterScenes();
    SceneManager::LoadNow(scene);
    int menuLoads = 0, originalLoads = 0, speedLoads = 0, last = scene;
    while (Time::time + 1e-9 < seconds) {
        runtime.Frame();
        if (betweenFrames) betweenFrames();
        if (SceneManager::activeIndex() != last) {
            last = SceneManager::activeIndex();
            if (last == 0) ++menuLoads;
            if (last == 1) ++originalLoads;
            if (last == 2) ++speedLoads;
        }
    }
    Outcome o{GameResultProbe::score, GameResultProbe::level, GameResultProbe::lives, Meteorite::destroyedCount,
              Meteorite::crashedCount, menuLoads, originalLoads, speedLoads};
    Runtime::ResetAll();
    return o;
}

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        dir = std::filesystem::temp_directory_path() /
              ("mw-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        Log::SetQuiet(false);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(HeadlessRunTest, SameSeedPlaysTheSameGame) {
    Outcome a = Play(1, 3, 90, dir.string());
    Outcome b = Play(1, 3, 90, dir.string());
    EXPECT_EQ(a, b);
    EXPECT_GT(a.kills, 20) << "the bot hits meteorites";
    EXPECT_GT(a.level, 1);
    Outcome c = Play(1, 4, 90, dir.string());
    EXPECT_NE(a, c) << "another seed, another game";
}

TEST_F(HeadlessRunTest, LookOnlyDrawsLeaveTheSeedsGameAlone) {
    // Effects that draw more for their looks (here three extra shake-sized draws a frame) play the
    // same game; the same draws taken from the play stream would not, which shows the check bites.
    auto draws = [](auto draw) {
        return [draw] {
            for (int i = 0; i < 3; ++i) draw();
        };
    };
    Outcome plain = Play(1, 3, 90, dir.string());
    Outcome moreLooks = Play(1, 3, 90, dir.string(), draws([] { Random::Looks().Range(-1.f, 1.f); }));
    EXPECT_EQ(moreLooks, plain);
    Outcome morePlay = Play(1, 3, 90, dir.string(), draws([] { Random::Range(-1.f, 1.f); }));
    EXPECT_NE(morePlay, plain);
}

TEST_F(HeadlessRunTest, SpeedModePlaysTheSameGameForTheSameSeed) {
    Outcome a = Play(2, 3, 60, dir.string());
    Outcome b = Play(2, 3, 60, dir.string());
    EXPECT_EQ(a, b);
    EXPECT_GT(a.kills, 20) << "the bot hits speed meteorites through the same touch input";
    EXPECT_GT(a.score, 200) << "ten points a second while alive";
}

TEST_F(HeadlessRunTest, MenuSessionPlaysBothModesInTurnAndComesBackToTheMenu) {
    // Long enough for games of both modes to end, their results to be left and a third to start.
    Outcome o = Play(0, 5, 420, dir.string());
    EXPECT_GE(o.menuLoads, 2);
    EXPECT_GE(o.originalLoads, 1);
    EXPECT_GE(o.speedLoads, 1);
    EXPECT_LE(std::abs(o.originalLoads - o.speedLoads), 1) << "the modes take turns";
    EXPECT_TRUE(std::filesystem::exists(dir / "savedata.ren"));
    EXPECT_TRUE(std::filesystem::exists(dir / "settingssavedata.ren"));
}

TEST_F(HeadlessRunTest, MenuBotSpendsItsWinningsBeforeItPlays) {
    Storage::SetDataDir(dir.string());
    SaveClass start = SaveClass::FirstLaunch("abcdefghijklmnopqrstuvwxyz012345");
    start.coin = 250;
    start.jewel = 450;
    ASSERT_TRUE(Storage::WriteFile("savedata.ren", SaveClass::Encode(start)));
    SettingsSaveClass settings = SettingsSaveClass::FirstLaunch(0);
    settings.tutorialed = true;
    ASSERT_TRUE(Storage::WriteFile("settingssavedata.ren", SettingsSaveClass::Encode(settings)));

    // Stop as the first game starts: by then the shopping is done.
    Runtime::ResetAll();
    Random::Seed(3);
    HeadlessBackend headless;
    AutoplayBackend bot(headless);
    Runtime runtime(bot);
    RegisterScenes();
    SceneManager::LoadNow(0);
    while (SceneManager::activeIndex() == 0 && Time::time < 120) runtime.Frame();
    EXPECT_EQ(SceneManager::activeIndex(), 1);
    Runtime::ResetAll();

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Storage::ReadFile("savedata.ren", bytes));
    const SaveClass s = SaveClass::Decode(bytes).value();
    EXPECT_EQ(s.coin, 50) << "two basic boxes";
    int owned = 0;
    for (size_t i = 0; i < s.holdWeapons.size(); ++i) owned += s.holdWeapons[i] + s.holdEffects[i];
    // 450 jewels buy four 100-jewel items; the boxes may have won one of them first.
    EXPECT_LT(s.jewel, 100);
    EXPECT_GE(owned, 2 + 4);
    EXPECT_TRUE(s.currentWeaponID != 0 || s.currentEffectID != 0) << "it wears something it got";
    Storage::SetDataDir("");
}

}  // namespace
}  // namespace mw
