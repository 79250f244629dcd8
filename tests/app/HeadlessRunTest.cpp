#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/device/Storage.h"
#include "game/enemies/Meteorite.h"
#include "game/meta/SaveClass.h"
#include "game/meta/SettingsSaveClass.h"
#include "scenes/Scenes.h"
#include "scenes/game/GameResultProbe.h"
#include "support/GameEnder.h"
#include "support/ResultLine.h"
#include "support/TestFolder.h"

namespace mw {
namespace {

struct Outcome {
    int32_t score, level, lives, kills, crashes;
    int menuLoads;
    std::vector<int> scenes;  // the scenes played, in order
    double endTime;           // scaled seconds when the session was stopped
    bool operator==(const Outcome&) const = default;
};

// A whole session as `meteorward --headless --autoplay --seed S --scene N` plays it (the same
// loop, replay deck and seeding), for `seconds` or until scene `stopAt` is entered;
// `betweenFrames` runs after each frame.
Outcome Play(int scene, uint64_t seed, double seconds, const std::string& dataDir,
             const std::function<void()>& betweenFrames = {}, int stopAt = -1, std::string* resultLine = nullptr) {
    Runtime::ResetAll();
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.scene = scene;
    options.seed = seed;
    options.seedGiven = true;
    options.gameSeconds = seconds;
    options.dataDir = dataDir;
    Outcome o{};
    int last = scene;
    o.scenes = {scene};
    RunHooks hooks;
    hooks.afterFrame = [&] {
        if (betweenFrames) betweenFrames();
        if (SceneManager::activeIndex() == last) return true;
        last = SceneManager::activeIndex();
        o.scenes.push_back(last);
        if (last == 0) ++o.menuLoads;
        return last != stopAt;
    };
    hooks.atEnd = [&] {
        o.score = GameResultProbe::score;
        o.level = GameResultProbe::level;
        o.lives = GameResultProbe::lives;
        o.kills = Meteorite::destroyedCount;
        o.crashes = Meteorite::crashedCount;
        o.endTime = Time::time;
    };
    hooks.result = [&](const std::string& line) {
        if (resultLine) *resultLine = line;
    };
    EXPECT_EQ(RunApp(options, hooks), 0);
    return o;
}

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        dir = test::TestFolder("mw-run-");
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

TEST_F(HeadlessRunTest, PlaysTheGameTheCommandLinePlaysForTheSeed) {
    std::string inTest;
    Outcome o = Play(1, 1, 120, dir.string(), {}, -1, &inTest);
    std::string fromCommandLine = test::ResultLine(
        {"--headless", "--scene", "1", "--seed", "1", "--game-seconds", "120", "--autoplay", "--data-dir", dir.string()});
    const size_t at = inTest.find(" wall_seconds=");
    ASSERT_NE(at, std::string::npos) << inTest;
    inTest.erase(at, inTest.find(' ', at + 1) - at);
    EXPECT_EQ(inTest + "\n", fromCommandLine);
    EXPECT_NE(fromCommandLine.find(" score=" + std::to_string(o.score) + " "), std::string::npos);
    EXPECT_NE(fromCommandLine.find(" kills=" + std::to_string(o.kills) + " "), std::string::npos);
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

// Whether the bot holds the planet for ten minutes is judged over 96 seeds by
// tests/app/bot-survey.sh (the ctest bot_holds_the_planet_over_many_seeds): one seed's outcome is
// chaotic, so a handful of seeds is a lottery that any change to the play stream can flip.

TEST_F(HeadlessRunTest, SpeedModePlaysTheSameGameForTheSameSeed) {
    Outcome a = Play(2, 3, 60, dir.string());
    Outcome b = Play(2, 3, 60, dir.string());
    EXPECT_EQ(a, b);
    EXPECT_GT(a.kills, 20) << "the bot hits speed meteorites through the same touch input";
    EXPECT_GT(a.score, 200) << "ten points a second while alive";
}

TEST_F(HeadlessRunTest, MenuSessionPlaysGamesAndComesBackToTheMenu) {
    // Long enough for a game to end, the results to be left and a second game to start.
    // A new data folder: the first start brings up the tutorial prompt, which the bot takes up once.
    // The bot holds an original-mode game for many minutes: the planet falls here 30 s into each.
    test::GameEnder endOriginalGames(30);
    Outcome o = Play(0, 5, 420, dir.string(), endOriginalGames);
    EXPECT_GE(o.menuLoads, 1);
    ASSERT_GE(o.scenes.size(), 4u);
    EXPECT_EQ((std::vector<int>{o.scenes[0], o.scenes[1], o.scenes[2], o.scenes[3]}), (std::vector<int>{0, 3, 0, 1}));
    EXPECT_EQ(std::count(o.scenes.begin(), o.scenes.end(), 3), 1) << "the tutorial is played once";
    // After the tutorial the two modes take turns, game after game.
    std::vector<int> games;
    for (int s : o.scenes)
        if (s == 1 || s == 2) games.push_back(s);
    ASSERT_GE(games.size(), 2u);
    for (size_t i = 0; i < games.size(); ++i) EXPECT_EQ(games[i], i % 2 == 0 ? 1 : 2) << "game " << i;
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
    Outcome o = Play(0, 3, 120, dir.string(), {}, 1);
    EXPECT_EQ(o.scenes.back(), 1);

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

TEST_F(HeadlessRunTest, BotFollowsTheTutorialToItsEndAndLandsInTheMenu) {
    Outcome o = Play(3, 7, 300, dir.string(), {}, 0);
    EXPECT_EQ(o.scenes, (std::vector<int>{3, 0}));
    // The script takes 182.6 s after the countdown, plus the wait for the first level-up.
    EXPECT_LT(o.endTime, 230) << "the bot levelled up soon after it was asked to";
    EXPECT_GE(o.level, 2);
    EXPECT_GT(o.kills, 9);
}

}  // namespace
}  // namespace mw
