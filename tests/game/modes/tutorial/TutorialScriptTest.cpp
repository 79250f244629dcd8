// The tutorial's script through the scene: the order and timing of its texts and spawns, the wait
// for the player's level-up, pausing, and what it leaves in the settings file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/device/Storage.h"
#include "engine/input/Input.h"
#include "game/meta/MainMenu.h"
#include "game/meta/SettingsSaveClass.h"
#include "game/meta/SettingsSaveData.h"
#include "game/modes/tutorial/TutorialSceneFixture.h"

namespace mw::test {
namespace {

using TutorialScriptTest = TutorialSceneFixture;

// Seconds from the script's first text to each key's change, when the player levels up during
// the wait of "tutorial_7" so that nothing is spent waiting for it.
struct KeyTime {
    const char* key;
    double at;
};
constexpr KeyTime kSchedule[] = {
    {"tutorial_0", 0.0},    {"tutorial_1", 3.0},    {"tutorial_2", 9.1},    {"tutorial_3", 15.2},
    {"tutorial_4", 21.3},   {"tutorial_5", 39.4},   {"tutorial_6", 41.5},   {"tutorial_7", 47.6},
    {"tutorial_8", 53.7},   {"tutorial_9", 59.8},   {"tutorial_10", 65.9},  {"tutorial_11", 72.0},
    {"tutorial_12", 78.1},  {"tutorial_13", 84.2},  {"tutorial_14", 90.3},  {"tutorial_15", 96.4},
    {"tutorial_16", 102.5}, {"tutorial_17", 108.6}, {"tutorial_18", 114.7}, {"tutorial_19", 120.8},
    {"tutorial_20", 142.9}, {"tutorial_21", 146.0}, {"tutorial_22", 152.1}, {"tutorial_23", 158.2},
    {"tutorial_24", 164.3}, {"tutorial_25", 170.4}, {"tutorial_26", 176.5},
};
constexpr double kScriptSeconds = 182.6;
// Each spawn from the script's first text (1 straight meteorite, 2 enemy laser, 3 life, 4 damage
// bonus), and whether the text box is up after it: "tutorial_4" stays up over its three meteorites,
// the next three and the lasers come with the box hidden, and the bonus rounds are lives, damage,
// then damage, life, damage, each third spawn in the frame its text is swapped in.
constexpr TutorialSpawn kSpawns[] = {
    {1, 21.4, true},   {1, 23.4, true},   {1, 25.4, true},   {1, 33.4, false},  {1, 35.4, false},
    {1, 37.4, false},  {2, 126.9, false}, {2, 130.9, false}, {2, 134.9, false}, {2, 138.9, false},
    {3, 154.2, true},  {3, 156.2, true},  {3, 158.2, false}, {4, 160.3, true},  {4, 162.3, true},
    {4, 164.3, false}, {4, 166.4, true},  {3, 168.4, true},  {4, 170.4, false},
};
// A wait ends on the first frame at or after its time, so each may end up to a frame late.
constexpr double kSlack = 0.25;

TEST_F(TutorialScriptTest, TextsAndSpawnsFollowTheScriptInOrderAndOnTime) {
    ASSERT_TRUE(RunUntil([&] { return BoxShown(); }, 10)) << "the script starts after the countdown and the slide-in";
    const double start = Time::time;
    EXPECT_NEAR(start, 4.65, kSlack) << "countdown 2.55 s, panels 2.1 s";

    ASSERT_TRUE(RunUntilKey("tutorial_7", 60));
    EXPECT_EQ(tm->patternCalls[1], 6) << "six straight meteorites before the level-up text";
    EXPECT_TRUE(TutorialManager::waiting);
    RunUntil([] { return false; }, 2);
    LevelUpNow();
    EXPECT_FALSE(TutorialManager::waiting);

    ASSERT_TRUE(RunUntil([&] { return tm->hud.loadingPanel->activeSelf(); }, 140)) << "the script ends in a load";
    EXPECT_NEAR(Time::time - start, kScriptSeconds, kSlack);
    EXPECT_EQ(tm->patternCalls[1], 6) << "a level-up during the text's wait spawns no more";
    EXPECT_EQ(tm->patternCalls[2], 4) << "enemy lasers";
    EXPECT_EQ(tm->patternCalls[3], 4) << "life meteorites";
    EXPECT_EQ(tm->patternCalls[4], 5) << "damage meteorites";

    ASSERT_EQ(keys.size(), std::size(kSchedule));
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].first, kSchedule[i].key);
        EXPECT_NEAR(keys[i].second - start, kSchedule[i].at, kSlack) << kSchedule[i].key;
    }
    ASSERT_EQ(spawns.size(), std::size(kSpawns));
    for (size_t i = 0; i < spawns.size(); ++i) {
        SCOPED_TRACE("spawn " + std::to_string(i + 1));
        EXPECT_EQ(spawns[i].pattern, kSpawns[i].pattern);
        EXPECT_NEAR(spawns[i].at - start, kSpawns[i].at, kSlack);
        EXPECT_EQ(spawns[i].boxShown, kSpawns[i].boxShown);
    }
    EXPECT_FALSE(BoxShown());
    EXPECT_EQ(Time::timeScale, 1.f);
    RunUntil([] { return SceneManager::activeIndex() == 0; }, 5);
    EXPECT_EQ(SceneManager::activeIndex(), 0) << "back in the menu";
}

TEST_F(TutorialScriptTest, LevelUpBeforeTheLevelUpTextStillWaitsForTheNextOne) {
    ASSERT_TRUE(RunUntilKey("tutorial_5", 60));
    LevelUpNow();
    EXPECT_EQ(tm->currentLevel, 2);
    ASSERT_TRUE(RunUntilKey("tutorial_7", 20));
    EXPECT_TRUE(TutorialManager::waiting) << "the text sets the wait whatever happened before";
    // The key stays "tutorial_7" after the box closes, so the hidden box marks the moment the
    // waiting loop takes over.
    ASSERT_TRUE(RunUntil([&] { return !BoxShown(); }, 7));
    // Spawns at 0, 1, ... 9 s give ten; stopping at 9.95 keeps out the eleventh, due at 10 s. The
    // six subtracted below are those spawned before the text.
    RunUntil([] { return false; }, 9.95);
    EXPECT_EQ(tm->patternCalls[1] - 6, 10) << "one straight meteorite a second while waiting, the first at once";
    EXPECT_NE(Key(), "tutorial_8");

    LevelUpNow();
    EXPECT_EQ(tm->currentLevel, 3);
    const int atLevelUp = tm->patternCalls[1];
    ASSERT_TRUE(RunUntilKey("tutorial_8", 1.2)) << "the loop ends at its next test";
    // One spawn may still fall between the level-up and the loop's test, so the count is taken
    // again and must then hold for 10 s.
    EXPECT_LE(tm->patternCalls[1] - atLevelUp, 1);
    const int settled = tm->patternCalls[1];
    RunUntil([] { return false; }, 10);
    EXPECT_EQ(tm->patternCalls[1], settled);
}

TEST_F(TutorialScriptTest, PauseInATextStepHoldsTheScriptAndResumeKeepsTheRestOfTheWait) {
    ASSERT_TRUE(RunUntilKey("tutorial_2", 20));
    RunUntil([] { return false; }, 1.0);
    Input::PressBack();
    Frames(1);
    EXPECT_TRUE(tm->hud.pausePanel->activeSelf()) << "the back key pauses the tutorial";
    const double pausedAt = Time::time;
    // Frames are counted here because RunUntil measures its limit in scaled time, which stands
    // still during a pause: with a condition that never holds it would not return.
    for (int i = 0; i < 60 * 30; ++i) Frames(1);
    EXPECT_EQ(Time::time, pausedAt) << "no scaled time passes while paused";
    EXPECT_EQ(Key(), "tutorial_2");
    EXPECT_TRUE(tm->hud.pausePanel->activeSelf());

    Input::PressBack();  // the back key resumes the tutorial as it does a game
    Frames(1);
    EXPECT_FALSE(tm->hud.pausePanel->activeSelf());
    const double resumedAt = Time::time;
    ASSERT_TRUE(RunUntil([&] { return Key() == "tutorial_3"; }, 8));
    EXPECT_NEAR(Time::time - resumedAt, 5.0, 0.1) << "6 s shown, 1 s of it before the pause";
}

// Reads the flag from the file itself, not from memory. A failed decode also gives false, so false
// doesn't tell an unreadable record from an unset flag. The name is appended as it is, so any
// separator must come from one of the two strings.
bool SavedTutorialed(const std::string& dataDir) {
    std::ifstream in(dataDir + std::string(SettingsSaveData::kFileName), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto record = SettingsSaveClass::Decode(bytes);
    return record.ok() && record.value().tutorialed;
}

TEST_F(TutorialScriptTest, EnteringTheTutorialSavesItAsSeenEvenWhenLeftEarly) {
    ASSERT_NE(MainMenu::instance, nullptr);
    EXPECT_TRUE(MainMenu::instance->settings.tutorialed);
    EXPECT_TRUE(SavedTutorialed(dir.string())) << "saved as the countdown starts";

    RunUntil([] { return false; }, 1);
    // One second in is well before the first text at about 4.65 s, so the flag can't depend on the
    // script having run.
    tm->MainmenuButton();
    RunUntil([] { return SceneManager::activeIndex() == 0; }, 5);
    ASSERT_EQ(SceneManager::activeIndex(), 0);
    Frames(2);
    EXPECT_TRUE(MainMenu::instance->settings.tutorialed) << "the menu's reload keeps the flag";
    EXPECT_TRUE(SavedTutorialed(dir.string()));
}

}  // namespace
}  // namespace mw::test
