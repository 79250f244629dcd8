// The original mode's result panel: what a game's end settles into the progress, what it saves,
// and what the panel shows and when, played from a menu scene into a game scene.
#include "game/meta/ResultPanel.h"

#include <gtest/gtest.h>

#include <limits>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/device/Storage.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/meta/MainMenu.h"
#include "game/meta/SaveClass.h"
#include "game/meta/SaveData.h"
#include "game/replay/ReplaySession.h"
#include "scenes/common/SaveBuilder.h"
#include "game/core/CoreSceneFixture.h"
#include "support/ReplayBytes.h"
#include "support/TestFolder.h"

namespace mw::test {
namespace {

// Plays games from a menu scene into a game scene, ends them with chosen winnings, and checks the
// player's progress, the save file and the result panel over time. StartFromMenu loads the menu,
// fills in its progress and then starts the game; EndGame takes the last life and steps frames
// until the panel is active. By then records, experience, coins and jewels are settled and saved,
// so those checks need no waiting, while counters, gauge and banners need further frames. Each
// test has its own data folder, and scene and replay state shared by the whole process is put back
// afterwards.
constexpr const char* kSaveLine = "*** S A V E ***";

class ResultPanelTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir = TestFolder("mw-result-");
        // Clears anything an earlier run left behind, because a leftover save file would change
        // the starting progress and the checks that no file exists.
        std::filesystem::remove_all(dir);
        Storage::SetDataDir(dir.string());
        // Fixes the language, since tests compare localised text such as "intermediate".
        Device::SetPreferredLocales({"en_US"});
        // The menu scene as the app orders it: the store first, then the save managers; the menu's
        // behaviour lives on a scene object that goes with the scene, its widgets are stand-ins.
        SceneManager::Register(0, "MainScene", [] {
            MainMenu& menu = CreateObject("MainMenu").Add<MainMenu>();
            menu.scene.menuScene = &CreateObject("MenuScene");
            menu.CheckSceneReferences(Wiring::OnMissing::StandIn);
            BuildSaveManagers();
        });
        // The builder runs on each load, so a retry gets a completely new game scene.
        SceneManager::Register(1, "GameScene", [] { BuildCoreScene(); });
    }
    void TearDown() override {
        // These hooks and states are static and outlive the scene, so a replay set up in one test
        // would otherwise carry over into the next.
        ReplaySession::Reset();
        ReplaySession::finisher = nullptr;
        ReplaySession::endMarker = nullptr;
        EngineFixture::TearDown();
        Storage::SetDataDir("");
        Device::SetPreferredLocales({});
        Device::SetInternetOverride(std::nullopt);
        // The folder goes last, after the engine has been torn down and storage no longer points
        // to it.
        std::filesystem::remove_all(dir);
    }

    // The defaults describe a new player, so a test names only the values that matter to it.
    struct Progress {
        int32_t level = 1, exp = 0;
        std::array<int32_t, 3> originalScores{};
        int32_t speedBest = 0;
        int32_t tier = 0;
        int32_t coin = 0, jewel = 0;
    };

    // Opens the menu, sets the player's progress, and starts a game from it.
    void StartFromMenu(const Progress& p) {
        SceneManager::LoadNow(0);
        // The controller gets its first frames before its progress is overwritten, and the values
        // are in place before the game scene is requested.
        Frames(2);
        menu = MainMenu::instance;
        ASSERT_NE(menu, nullptr);
        menu->progress.level = p.level;
        menu->progress.exp = p.exp;
        menu->progress.originalScores = p.originalScores;
        menu->progress.speedScores = {p.speedBest, 0, 0};
        menu->progress.tier = p.tier;
        menu->progress.coin = p.coin;
        menu->progress.jewel = p.jewel;
        SceneManager::LoadScene(1);
        Frames(2);
        // Read only after the frames that complete the load, because the manager belongs to the
        // new scene.
        gm = GameManager::instance;
        ASSERT_NE(gm, nullptr);
    }
    // A game scene started on its own, without the menu.
    void StartAlone() {
        SceneManager::LoadNow(1);
        Frames(2);
        gm = GameManager::instance;
        ASSERT_NE(gm, nullptr);
    }
    // The last life goes; after the 0.8 s game-over effect the panel has the results.
    ResultPanel& EndGame(int32_t score, int32_t coins = 0, int32_t jewels = 0) {
        // The results are written straight into the manager, so a test needs no real play to reach
        // a given score.
        gm->currentScore = score;
        gm->currentCoin = coins;
        gm->currentJewel = jewels;
        // Taking off as many lives as are left ends the game in one crash, whatever the starting
        // number is.
        gm->Crashed(gm->currentLife);
        // Up to 120 frames, about two seconds, is well beyond the 0.8 s effect. The limit keeps a
        // panel that never opens from hanging the test.
        for (int i = 0; i < 120 && !gm->hud.resultPanel->activeSelf(); ++i) Frames(1);
        EXPECT_EQ(gm->gameOverCount, 1);
        return *ResultPanel::instance;
    }
    // Clears the used revive once the panel has been created (on its first activation).
    void OfferRevive() {
        Object& panel = ResultPanel::instance->object();
        // Switching the panel on and off gets its first activation over with before the flag is
        // cleared. Otherwise that activation would come in EndGame, after the clearing.
        panel.SetActive(true);
        panel.SetActive(false);
        ResultPanel::instance->revived = false;
    }
    // Steps frames for `seconds` and returns every text the widget showed, in order, without repeats.
    std::vector<std::string> Shown(const Text* text, double seconds) {
        // Starts with the text already on screen, then adds a text only when it differs from the
        // last one kept. A value that comes back after another one would be listed again.
        std::vector<std::string> seen{text->text};
        const double end = Time::time + seconds;
        while (Time::time < end) {
            Frames(1);
            if (text->text != seen.back()) seen.push_back(text->text);
        }
        return seen;
    }
    // Reads the file directly from the test folder, without going through the menu's progress. A
    // missing file gives no bytes, so decoding fails, the expectation records it, and default
    // progress is returned.
    SaveClass Stored() const {
        std::ifstream f(dir / "savedata.ren", std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        auto decoded = SaveClass::Decode(bytes);
        EXPECT_TRUE(static_cast<bool>(decoded));
        return decoded ? std::move(decoded).value() : SaveClass{};
    }
    void Tap(const char* name) {
        Object* o = Scene::Live().Find(name);
        ASSERT_NE(o, nullptr) << name;
        Vec2 c = o->Get<RectTransform>()->worldRect().center();
        // Goes through the input system, so the button must be on screen and able to receive the
        // touch. Both events carry the same pointer number, and the frame between them lets the
        // press be seen before the release.
        backend.Down(5, c.x, c.y);
        Frames(1);
        backend.Up(5, c.x, c.y);
        Frames(2);
    }

    std::filesystem::path dir;
    MainMenu* menu = nullptr;
    // Points into the current game scene, so a test that loads another one must read the instance
    // again before using it.
    GameManager* gm = nullptr;
};

// A score enters only above a strictly smaller one, and the lower places move down. With 400
// against 500, 300, 100 it takes second place, 300 becomes third and 100 drops out. The result is
// true only when the first place changes, and a score of 0 never enters an empty list.
TEST(ResultPanelRecords, InsertionIntoTheBestThree) {
    struct Case {
        std::array<int32_t, 3> before;
        int32_t score;
        std::array<int32_t, 3> after;
        bool newBest;
    };
    const Case cases[] = {
        {{500, 300, 100}, 1000, {1000, 500, 300}, true},  // new best
        {{500, 300, 100}, 400, {500, 400, 300}, false},   // second
        {{500, 300, 100}, 200, {500, 300, 200}, false},   // third
        {{500, 300, 100}, 50, {500, 300, 100}, false},    // below all
        {{500, 300, 100}, 500, {500, 300, 100}, false},   // equal to the best displaces nothing
        {{500, 300, 100}, 300, {500, 300, 100}, false},
        {{500, 300, 100}, 100, {500, 300, 100}, false},
        {{0, 0, 0}, 0, {0, 0, 0}, false},
        {{0, 0, 0}, 1, {1, 0, 0}, true},
    };
    for (const Case& c : cases) {
        // InsertScore edits the array in place, so it works on a copy of the case's starting
        // records.
        std::array<int32_t, 3> s = c.before;
        EXPECT_EQ(ResultPanel::InsertScore(s, c.score), c.newBest) << c.score;
        EXPECT_EQ(s, c.after) << c.score;
    }
}

TEST_F(ResultPanelTest, RecordsAreSettledAndANewBestFlashes) {
    StartFromMenu({.originalScores = {500, 300, 100}});
    ResultPanel& rp = EndGame(1000);
    // The records are already settled when the panel opens, before the score has been counted up
    // on screen.
    EXPECT_EQ(menu->progress.originalScores, (std::array<int32_t, 3>{1000, 500, 300}));
    EXPECT_TRUE(rp.isNewRecord);
    while (rp.resultScoreText->text != "1,000") {
        ASSERT_FALSE(rp.newRecordPanel->activeSelf()) << "the banner waits for the score counting";
        Frames(1);
        // Ends the loop if the counter never reaches the final text.
        ASSERT_LT(Time::time, 60.0);
    }
    Seconds(0.1);  // the counting's last wait
    ASSERT_TRUE(rp.newRecordPanel->activeSelf());
    Seconds(3.5);
    EXPECT_EQ(rp.newRecordText->color, (Color{1.f, 0.3f, 0.7f, 1.f})) << "the flashing ends on the second colour";
}

TEST_F(ResultPanelTest, AScoreEqualToTheBestIsNoNewRecord) {
    StartFromMenu({.originalScores = {500, 300, 100}});
    ResultPanel& rp = EndGame(500);
    EXPECT_FALSE(rp.isNewRecord);
    EXPECT_EQ(menu->progress.originalScores, (std::array<int32_t, 3>{500, 300, 100}));
    // Long enough for the counting to finish, so a banner that only appears after it would be
    // caught.
    Seconds(5.0);
    EXPECT_FALSE(rp.newRecordPanel->activeSelf());
}

TEST_F(ResultPanelTest, ExperienceIsStoredByTheLevelRuleAndShownByTheGaugeRule) {
    struct Case {
        int32_t score;
        int32_t storedLevel, storedExp;
        std::vector<std::string> shownLevels;
        float gaugeX;
    };
    const Case cases[] = {
        // 300 exp: 100 fills level 1, the 200 left stays in level 2 (not above 2 x 100), but the
        // gauge turns over when it reaches the maximum, so the panel ends on "lv3", empty.
        {1000, 2, 200, {"lv1", "lv2", "lv3"}, -100.f},
        // 150 exp: level 2 with 50 of 200, stored and shown alike.
        {500, 2, 50, {"lv1", "lv2"}, -75.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Each case begins again from a new player at level 1 with no experience.
        StartFromMenu({});
        LogCapture log;
        ResultPanel& rp = EndGame(c.score);
        // Experience is three tenths of the score in whole numbers: 1000 gives 300 and 500 gives
        // 150.
        EXPECT_EQ(rp.earnedExp, c.score * 3 / 10);
        EXPECT_TRUE(log.Contains(std::to_string(rp.earnedExp))) << "earned experience is logged as a bare number";
        EXPECT_EQ(menu->progress.level, c.storedLevel);
        EXPECT_EQ(menu->progress.exp, c.storedExp);
        // Stepping these three seconds also lets the gauge finish, so the position check has to
        // come after it.
        EXPECT_EQ(Shown(rp.levelText, 3.0), c.shownLevels);
        // The gauge is 100 units wide. 50 of 200 puts it at 100 x (0.25 - 1) = -75, and an empty
        // one stands at -100.
        EXPECT_FLOAT_EQ(rp.expGauge->anchoredPosition().x, c.gaugeX);
    }
}

TEST_F(ResultPanelTest, CoinsAndJewelsCountInTenthsOfWhatIsLeft) {
    StartFromMenu({});
    ResultPanel& rp = EndGame(0, 7, 100);
    // A score of 0 shows at once and the coin and jewel counting start straight away.
    EXPECT_EQ(rp.resultScoreText->text, "0");
    std::vector<std::string> coins{"0"};
    std::vector<std::string> jewels{"0"};
    // Reads both counters after every frame and keeps only the changes, so each list is the exact
    // sequence of steps shown.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        if (rp.earnedCoinText->text != coins.back()) coins.push_back(rp.earnedCoinText->text);
        if (rp.earnedJewelText->text != jewels.back()) jewels.push_back(rp.earnedJewelText->text);
    }
    EXPECT_EQ(coins, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));
    // Each step adds a tenth of what is left, rounded up. From 0 that is 10, then 9 of the
    // remaining 90, then 9 because 81 / 10 rounds up, which gives 10, 19, 28. Rounding up keeps
    // every step at one or more, so the count reaches 100, and the 7 coins above go up one at a
    // time.
    const std::vector<int> expected{10, 19, 28, 36, 43, 49, 55, 60, 64, 68, 72, 75, 78, 81,
                                    83, 85, 87, 89, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100};
    std::vector<std::string> expectedText{"0"};
    for (int v : expected) expectedText.push_back(std::to_string(v));
    EXPECT_EQ(jewels, expectedText);
}

TEST_F(ResultPanelTest, CoinsWaitForTheScoreCounting) {
    StartFromMenu({});
    ResultPanel& rp = EndGame(250, 3);
    while (rp.resultScoreText->text != "250") {
        // Checked on every frame of the score counting, so a coin counter that started early would
        // be caught at once.
        EXPECT_EQ(rp.earnedCoinText->text, "0") << "at score " << rp.resultScoreText->text;
        Frames(1);
        ASSERT_LT(Time::time, 60.0);
    }
    Seconds(0.5);
    EXPECT_EQ(rp.earnedCoinText->text, "3");
}

TEST_F(ResultPanelTest, CoinsAndJewelsAreAddedAndSavedOnceBeforeAnyAnimation) {
    StartFromMenu({.coin = 5, .jewel = 2});
    // Starts after the menu has been opened, so that only saves from the end of the game are
    // counted.
    LogCapture log;
    EndGame(1000, 7, 3);
    EXPECT_EQ(menu->progress.coin, 12);
    EXPECT_EQ(menu->progress.jewel, 5);
    EXPECT_EQ(log.Count(kSaveLine), 1) << "saved at once";
    // The file is read before any further frame runs, so it holds everything settled even if the
    // player leaves during the animations.
    const SaveClass s = Stored();
    EXPECT_EQ(s.coin, 12);
    EXPECT_EQ(s.jewel, 5);
    EXPECT_EQ(s.level, 2);
    EXPECT_EQ(s.exp, 200);
    EXPECT_EQ(s.originalScores[0], 1000);
    // Outlasts the animations, which must not add the winnings or save a second time.
    Seconds(6.0);
    EXPECT_EQ(log.Count(kSaveLine), 1) << "and never again";
    EXPECT_TRUE(gm->hud.touchGuard->activeSelf());
}

TEST_F(ResultPanelTest, WinningsStopAtTheLimitInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The coins are 3 below the limit and win 20, which would overflow by 17. The jewels start at
    // the limit, where even one more would overflow.
    StartFromMenu({.coin = kMax - 3, .jewel = kMax});
    EndGame(1000, 20, 1);
    EXPECT_EQ(menu->progress.coin, kMax);
    EXPECT_EQ(menu->progress.jewel, kMax);
    EXPECT_EQ(Stored().coin, kMax) << "saved at the limit, not wrapped negative";
}

TEST_F(ResultPanelTest, PromotionBannerComesAfterTheGauge) {
    // Level 4 and 600 exp reach level 5; with the best scores this completes tier 0's thresholds.
    StartFromMenu({.level = 4, .speedBest = 100});
    LogCapture log;
    ResultPanel& rp = EndGame(2000);
    EXPECT_TRUE(rp.isPromotion);
    EXPECT_EQ(menu->progress.level, 5);
    EXPECT_EQ(menu->progress.tier, 1);
    EXPECT_EQ(log.Count(kSaveLine), 2) << "the promotion's own save and the game's";
    EXPECT_EQ(Stored().tier, 1);

    bool shown = false;
    // Stops on the first frame the banner is active, so the level text and gauge value are checked
    // at the moment it appears. The limit is about ten seconds.
    for (int i = 0; i < 600 && !shown; ++i) {
        Frames(1);
        if (rp.promotionPanel->activeSelf()) {
            shown = true;
            EXPECT_EQ(rp.levelText->text, "lv5");
            EXPECT_EQ(rp.beforeExp, 200) << "the gauge has shown all 600";
        }
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(rp.classText->text, "intermediate");
    EXPECT_EQ(rp.classImage->sprite, "tier_1");
    EXPECT_TRUE(rp.promotionEffect->object().activeSelf());
    EXPECT_FLOAT_EQ(rp.promotionEffect->sizeDelta().y, 180.f);
    // The light bar starts at a height of 180, and this wait is longer than its shrinking takes.
    Seconds(0.75);
    EXPECT_FALSE(rp.promotionEffect->object().activeSelf()) << "the light bar has shrunk away";
    rp.PromotionPanelClose();
    EXPECT_FALSE(rp.promotionPanel->activeSelf());
}

TEST_F(ResultPanelTest, ButtonsLoadTheGameAndTheMenu) {
    StartFromMenu({});
    EndGame(100);
    Seconds(1.2);  // the window has slid in
    Tap("RetryButton");
    EXPECT_EQ(SceneManager::activeName(), "GameScene");
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(GameManager::instance->gameOverCount, 0) << "a new game";
    EXPECT_TRUE(GameManager::instance->onGame);

    // The retry replaced the scene, so the old pointer no longer refers to the running game.
    gm = GameManager::instance;
    EndGame(100);
    Seconds(1.2);
    Tap("MainMenuButton");
    EXPECT_EQ(SceneManager::activeName(), "MainScene");
    // The game's manager goes with its scene and leaves no instance behind in the menu.
    EXPECT_EQ(GameManager::instance, nullptr);
}

TEST_F(ResultPanelTest, WithoutTheMenuTheResultsShowAndNothingIsSaved) {
    StartAlone();
    LogCapture log;
    ResultPanel& rp = EndGame(1000, 4, 1);
    // The missing store is reported exactly once, and the panel carries on with the results.
    EXPECT_EQ(log.Count("no menu store, results shown but not saved"), 1);
    EXPECT_EQ(log.Count(kSaveLine), 0);
    // With no stored progress the score is compared with empty records, so it counts as a new
    // best.
    EXPECT_TRUE(rp.isNewRecord);
    EXPECT_FALSE(std::filesystem::exists(dir / "savedata.ren"));
    Seconds(4.0);
    EXPECT_EQ(rp.resultScoreText->text, "1,000");
    // Shown as for a new player: 300 exp pass level 1 and fill level 2, and the full gauge turns
    // over to level 3.
    EXPECT_EQ(rp.levelText->text, "lv3");
    EXPECT_EQ(rp.earnedCoinText->text, "4");
    EXPECT_EQ(rp.earnedJewelText->text, "1");
    Tap("RetryButton");
    EXPECT_EQ(SceneManager::activeName(), "GameScene");
}

TEST_F(ResultPanelTest, TheReviveOfferIsDormant) {
    StartFromMenu({});
    ResultPanel* rp = ResultPanel::instance;
    ASSERT_NE(rp, nullptr);
    EXPECT_TRUE(rp->revived) << "the one revive counts as used from the panel's creation";
    EndGame(10);
    EXPECT_FALSE(rp->revivePanel->activeSelf());
    EXPECT_EQ(menu->progress.originalScores[0], 10) << "straight to the results";
}

// The offer's contract, for when something clears `revived`.
TEST_F(ResultPanelTest, TheBackKeyPausesTheGameAndIsMainMenuOnTheResults) {
    StartFromMenu({});
    // Gives the game time to get under way before the back key is pressed.
    Seconds(3.0);
    gm->OnBackKey();
    EXPECT_TRUE(gm->hud.pausePanel->activeSelf()) << "during the game the back key pauses";
    // A second press closes the pause panel again, so the game can then be ended normally.
    gm->OnBackKey();
    ASSERT_FALSE(gm->hud.pausePanel->activeSelf());
    EndGame(40);
    gm->OnBackKey();
    Frames(2);
    EXPECT_EQ(SceneManager::activeIndex(), 0) << "Main Menu";
}

TEST_F(ResultPanelTest, ReviveOfferPaysWithJewelsOrTimesOutIntoTheResults) {
    // Forces the offline case whatever the machine's real connection is. The offer then asks for
    // jewels and hides the choice of an advertisement.
    Device::SetInternetOverride(false);
    StartFromMenu({.jewel = 5});
    OfferRevive();
    LogCapture log;
    ResultPanel& rp = EndGame(10);
    EXPECT_TRUE(log.Contains("Network Not Available"));
    EXPECT_TRUE(rp.revivePanel->activeSelf());
    EXPECT_TRUE(rp.selectJewel->activeSelf());
    EXPECT_FALSE(rp.selectAd->activeSelf());
    EXPECT_EQ(menu->progress.originalScores[0], 0) << "nothing settled while the offer is open";

    rp.ReviveOnButton();  // 5 jewels are not enough
    EXPECT_TRUE(rp.errorMessagePanel->activeSelf());
    EXPECT_FALSE(rp.errorMessageButton->activeSelf()) << "no closing during the flash";
    // The flash takes eight waits of 0.04 s in the menu's pop-up; here 0.4 s is enough for the
    // close button to appear.
    Seconds(0.4);
    EXPECT_TRUE(rp.errorMessageButton->activeSelf());
    rp.ErrorMessageOff();
    EXPECT_FALSE(rp.errorMessagePanel->activeSelf());
    // A refused payment takes nothing, and the offer stays open until its countdown ends.
    EXPECT_EQ(menu->progress.jewel, 5);

    Seconds(7.0);  // slide, fade and the 5 s countdown
    EXPECT_EQ(rp.reviveCount->text, "0");
    // Running out uses up the one revive, so the offer cannot come a second time in this game.
    EXPECT_TRUE(rp.revived);
    EXPECT_FALSE(rp.revivePanel->activeSelf());
    EXPECT_EQ(menu->progress.originalScores[0], 10) << "the results came after the offer";
}

TEST_F(ResultPanelTest, ReviveWithJewelsResumesTheGame) {
    Device::SetInternetOverride(false);
    StartFromMenu({.jewel = 12});
    OfferRevive();
    ResultPanel& rp = EndGame(10);
    Seconds(1.0);
    rp.ReviveOnButton();
    // The revive costs 10 jewels, so 12 leave 2. This is also why the 5 jewels in the timeout test
    // are refused.
    EXPECT_EQ(menu->progress.jewel, 2);
    EXPECT_TRUE(gm->onGame);
    // The game is running again at once, while the panel needs a moment longer before it switches
    // off.
    Seconds(0.5);
    EXPECT_FALSE(rp.object().activeSelf()) << "the panel steps aside for the resumed game";
    // A resumed game has not ended, so its score of 10 must not have entered the records.
    EXPECT_EQ(menu->progress.originalScores[0], 0);
}

// A recorded game hands its replay to the store once it is settled; a watched replay shows its
// results and settles nothing: no record, experience, coin, jewel or tier, no save, no file.
TEST_F(ResultPanelTest, ARecordedGameKeepsItsReplayAndAWatchedOneSettlesNothing) {
    // The hook stands in for the recorder and supplies fixed bytes, so the stored file can be
    // compared exactly.
    ReplaySession::finisher = [] { return std::optional<std::vector<uint8_t>>(ReplayBytes(1, 77)); };
    StartFromMenu({.originalScores = {500, 300, 100}, .coin = 5});
    ReplaySession::SetState(ReplaySession::State::Recording);
    // 400 takes second place among 500, 300 and 100, so the replay belongs to a score that is in
    // the records.
    ResultPanel& recorded = EndGame(400, 7, 1);
    EXPECT_TRUE(recorded.retryButton->activeSelf());
    std::ifstream kept(dir / "replays" / "original-400-1.replay", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(kept), {}};
    EXPECT_EQ(bytes, ReplayBytes(1, 77));

    SceneManager::LoadScene(1);
    Frames(2);
    gm = GameManager::instance;
    // Copied after the recorded game, so it already includes that game's winnings and shows only
    // what the watched one would change.
    const SaveClass before = menu->progress;
    // Pairs the path of each regular file with its contents, so a file that is added, removed or
    // rewritten makes two snapshots differ. They are sorted because a directory is walked in no
    // fixed order.
    auto files = [this] {
        std::vector<std::pair<std::string, std::string>> all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file()) continue;
            std::ifstream f(e.path(), std::ios::binary);
            all.emplace_back(e.path().string(), std::string(std::istreambuf_iterator<char>(f), {}));
        }
        std::sort(all.begin(), all.end());
        return all;
    };
    const auto filesBefore = files();
    ReplaySession::SetState(ReplaySession::State::Watching);
    LogCapture log;
    // 2000 points with coins and jewels would change records, level and winnings in a normal game,
    // so any settling would show up below.
    ResultPanel& watched = EndGame(2000, 9, 4);
    Seconds(6.0);
    EXPECT_EQ(watched.resultScoreText->text, "2,000") << "the results are still shown";
    EXPECT_FALSE(watched.retryButton->activeSelf());
    EXPECT_EQ(watched.mainMenuButton->Get<RectTransform>()->anchoredPosition(),
              watched.retryButton->Get<RectTransform>()->anchoredPosition())
        << "the way out takes Retry's place";
    // Comparing the encoded bytes covers everything that would be saved without listing the fields
    // one by one.
    EXPECT_EQ(SaveClass::Encode(menu->progress), SaveClass::Encode(before));
    EXPECT_EQ(log.Count(kSaveLine), 0);
    EXPECT_EQ(files(), filesBefore);
    // Called directly because the button is hidden while watching and cannot be tapped.
    watched.RetryButton();
    Frames(2);
    EXPECT_EQ(SceneManager::activeIndex(), 0) << "retry leads back to the menu while watching";
}

}  // namespace
}  // namespace mw::test
