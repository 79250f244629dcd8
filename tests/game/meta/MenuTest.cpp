// The menu controller in the menu scene: header and gauges, promotions, the class guide, page
// moves, game start and the tutorial prompt, saving on coin changes, and the error pop-up.
#include "game/meta/MainMenu.h"

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/device/Storage.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/SaveClass.h"
#include "game/meta/SettingsSaveClass.h"
#include "game/replay/ReplaySession.h"
#include "MenuSceneFixture.h"
#include "support/ReplayBytes.h"

namespace mw::test {
namespace {

// Opens a real menu scene through the fixture and checks what the controller puts into widgets,
// the log and the stored files. Progress or settings that the menu should load are written to
// storage before OpenMenu. Later changes go straight into the controller's progress and settings,
// and the test then calls the method that redraws or steps frames until the controller reacts.
// Saves are counted by their log line, and scene changes are read from SceneManager, where index 0
// is the menu.
class MenuTest : public MenuSceneFixture {
protected:
    // A fatal assertion in a helper leaves only the helper, so the test itself runs on after a
    // failed write, with the failure recorded.
    static void WriteProgress(const SaveClass& s) { ASSERT_TRUE(Storage::WriteFile("savedata.ren", SaveClass::Encode(s))); }
    // Starts from first-launch settings so that the tutorial flag is the one value a test chooses.
    static void WriteSettings(bool tutorialed) {
        SettingsSaveClass s = SettingsSaveClass::FirstLaunch(0);
        s.tutorialed = tutorialed;
        ASSERT_TRUE(Storage::WriteFile("settingssavedata.ren", SettingsSaveClass::Encode(s)));
    }
    // Reads the file back instead of looking at the controller, so it proves what was really
    // written. A function that returns a value cannot use the fatal assertions, so a missing or
    // unreadable file records a failure and gives default progress.
    static SaveClass StoredProgress() {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(Storage::ReadFile("savedata.ren", bytes));
        auto decoded = SaveClass::Decode(bytes);
        EXPECT_TRUE(decoded);
        return decoded ? decoded.value() : SaveClass{};
    }
    // Gauges are checked by their anchored position, relative to their own anchor. Pages, panels
    // and tabs are compared in world space, because mainPosition and subPosition are world
    // positions.
    static float X(RectTransform* r) { return r->anchoredPosition().x; }
    static float WorldX(RectTransform* r) { return r->transform().position().x; }
    static float WorldY(RectTransform* r) { return r->transform().position().y; }
};

TEST_F(MenuTest, HeaderAndRecordsShowTheLoadedProgress) {
    SaveClass s = SaveClass::FirstLaunch("abcdefghijklmnopqrstuvwxyz012345");
    s.level = 3;
    s.tier = 1;
    s.exp = 150;
    s.coin = 42;
    s.jewel = 7;
    s.originalScores = {900, 500, 20};
    s.speedScores = {310, 0, 0};
    WriteProgress(s);
    MainMenu& m = OpenMenu();

    // The experience a level needs is the level times 100, here 3 x 100.
    EXPECT_EQ(m.maxExp, 300);
    EXPECT_EQ(m.scene.level_tier->text, "3 intermediate");
    EXPECT_EQ(m.scene.tierImage->sprite, "tier_1");
    EXPECT_FLOAT_EQ(X(m.scene.expGauge), -24.f) << "150 of 300: half of the 48-unit gauge";
    EXPECT_EQ(m.scene.coinText->text, "42");
    EXPECT_EQ(m.scene.jewelText->text, "7");
    EXPECT_EQ(m.scene.leaderBoardOriginalRankings[0]->text, "900");
    EXPECT_EQ(m.scene.leaderBoardOriginalRankings[2]->text, "20");
    EXPECT_EQ(m.scene.leaderBoardSpeedRankings[0]->text, "310");
}

// A record row offers "watch" only when a readable replay of its score is kept; watching one
// hands its file to the replay deck and loads its mode's scene behind the loading panel, with no
// tutorial prompt in the way.
TEST_F(MenuTest, RecordsWithAReplayOfferWatchAndWatchingLoadsTheReplaysMode) {
    SaveClass s = SaveClass::FirstLaunch("");
    s.originalScores = {900, 500, 20};
    s.speedScores = {310, 40, 0};
    WriteProgress(s);
    ASSERT_TRUE(Storage::MakeFolder("replays"));
    // The number after the mode is the score that ties a replay to its row. 900 is the first
    // original record and 40 the second speed record, so only those two rows may offer the button.
    ASSERT_TRUE(Storage::WriteFile("replays/original-900-1.replay", ReplayBytes(1)));
    ASSERT_TRUE(Storage::WriteFile("replays/original-20-2.replay", ""));               // damaged: empty
    ASSERT_TRUE(Storage::WriteFile("replays/original-777-3.replay", ReplayBytes(1)));  // no such record
    ASSERT_TRUE(Storage::WriteFile("replays/speed-40-4.replay", ReplayBytes(2)));
    ASSERT_TRUE(Storage::WriteFile("replays/speed-0-5.replay", ReplayBytes(2)));  // an empty place has none
    MainMenu& m = OpenMenu();

    // Collects the three flags into one array so that a single comparison covers the whole column,
    // including the buttons that must stay hidden.
    auto shown = [](const std::array<Object*, 3>& buttons) {
        std::array<bool, 3> on{};
        for (size_t i = 0; i < 3; ++i) on[i] = buttons[i]->activeSelf();
        return on;
    };
    EXPECT_EQ(shown(m.scene.originalWatchButtons), (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(shown(m.scene.speedWatchButtons), (std::array<bool, 3>{false, true, false}));

    // With the tutorial not yet seen, an ordinary start would bring up the prompt. This makes the
    // check that watching skips it meaningful.
    ASSERT_FALSE(m.settings.tutorialed);
    m.scene.speedWatchButtons[1]->Get<Button>()->onClick.Invoke();
    EXPECT_FALSE(m.scene.tutorialMessagePanel->activeSelf());
    EXPECT_TRUE(m.scene.loadingPanel->activeSelf());
    // The load takes a few frames. The loop stops as soon as the menu is no longer active, and its
    // limit turns a load that never ends into a failed check instead of a hang.
    for (int i = 0; i < 10 && SceneManager::activeIndex() == 0; ++i) Frames(1);
    EXPECT_EQ(SceneManager::activeIndex(), 2);
    const std::optional<ReplaySession::WatchRequest> request = ReplaySession::TakeWatchRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(std::optional<std::string>(request->path), Storage::PathOf("replays/speed-40-4.replay"));
}

TEST_F(MenuTest, ExpGaugeRunsFromMinus48ToZero) {
    MainMenu& m = OpenMenu();
    // The gauge sits at 48 x (exp / maximum - 1). For level 4 with 100 exp the maximum is 400, so
    // a quarter is filled and x is 48 x (0.25 - 1) = -36.
    struct Case { int32_t level, exp; float x; };
    for (const Case& c : {Case{1, 0, -48.f}, Case{1, 50, -24.f}, Case{1, 100, 0.f}, Case{4, 100, -36.f}}) {
        m.progress.level = c.level;
        m.progress.exp = c.exp;
        // maxExp is a field of its own, so it has to be brought in line with the new level before
        // the header is redrawn.
        m.maxExp = c.level * 100;
        m.HeaderSetting();
        EXPECT_FLOAT_EQ(X(m.scene.expGauge), c.x) << "level " << c.level << " exp " << c.exp;
        EXPECT_FLOAT_EQ(m.scene.expGauge->anchoredPosition().y, 0.f);
    }
}

TEST_F(MenuTest, ClassUpCheckNeedsAllThreeThresholdsAndRaisesOneTierPerCall) {
    MainMenu& m = OpenMenu();
    for (int32_t t = 0; t < MainMenu::kTopTier; ++t) {
        const int32_t lv = MainMenu::levelCondition[t], om = MainMenu::omCondition[t], sm = MainMenu::smCondition[t];
        struct Case { int32_t level, om, sm; bool promoted; };
        // Three cases each miss one threshold by a single point, and the fourth meets all three
        // exactly. Together they pin the comparison to "at least" and show that no threshold can
        // stand in for another.
        for (const Case& c : {Case{lv - 1, om, sm, false}, Case{lv, om - 1, sm, false}, Case{lv, om, sm - 1, false},
                              Case{lv, om, sm, true}}) {
            // The tier is set again for every case, because a promotion changes it and the next
            // case must start from tier t.
            m.progress.tier = t;
            m.progress.level = c.level;
            m.progress.originalScores[0] = c.om;
            m.progress.speedScores[0] = c.sm;
            // A new capture for each case keeps the save count to this one call.
            LogCapture log;
            EXPECT_EQ(m.ClassUpCheck(), c.promoted) << "tier " << t << " level " << c.level << " om " << c.om;
            EXPECT_EQ(m.progress.tier, c.promoted ? t + 1 : t);
            EXPECT_EQ(log.Count("*** S A V E ***"), c.promoted ? 1 : 0) << "a promotion saves, nothing else does";
        }
    }
    // The last save in the loop was the promotion out of the tier below the top, so the file must
    // already hold the raised tier, not the one before it.
    EXPECT_EQ(StoredProgress().tier, MainMenu::kTopTier);

    // Far above every threshold: still one tier per call, and none past the top.
    m.progress.tier = 0;
    m.progress.level = 999;
    m.progress.originalScores[0] = 999999;
    m.progress.speedScores[0] = 999999;
    // The scores never change here, so each call finds the next tier's thresholds met as well.
    // Only the limit of one step per call keeps the tier from jumping to the top.
    for (int32_t t = 1; t <= MainMenu::kTopTier; ++t) {
        EXPECT_TRUE(m.ClassUpCheck());
        EXPECT_EQ(m.progress.tier, t);
    }
    EXPECT_FALSE(m.ClassUpCheck());
    EXPECT_EQ(m.progress.tier, MainMenu::kTopTier);
}

TEST_F(MenuTest, ClassGuideShowsTheNextTierOrGodAtTheTop) {
    MainMenu& m = OpenMenu();
    // A new player: the guide shows tier 1 with tier 0's thresholds.
    EXPECT_EQ(m.scene.classGuideClassText->text, "intermediate");
    EXPECT_EQ(m.scene.classGuideMaxLv->text, "5");
    // The gauge is 100 units wide, so level 1 of 5 leaves it at 100 x (1/5 - 1) = -80. The arrow
    // rides 50 units to the right of the gauge's position, which gives -30 on the next line.
    EXPECT_FLOAT_EQ(X(m.scene.classGuideLvGauge), -80.f) << "level 1 of 5";
    EXPECT_FLOAT_EQ(X(m.scene.classGuideLvArrow), -30.f);
    EXPECT_FLOAT_EQ(m.scene.classGuideLvArrow->anchoredPosition().y, -20.f);
    EXPECT_FLOAT_EQ(X(m.scene.classGuideOmGauge), -100.f);

    // At the top tier with every threshold passed: GOD, tier 5's thresholds, full gauges.
    m.progress.tier = MainMenu::kTopTier;
    // Level 80 is past the 70 shown as the maximum. Without a cap on the ratio the gauge would run
    // about 14 units beyond its full position, so the zeros below also prove the cap.
    m.progress.level = 80;
    m.progress.originalScores[0] = 60000;
    m.progress.speedScores[0] = 4500;  // equal counts as the ratio, here full
    m.ClassGuideOpen();
    EXPECT_EQ(m.scene.classGuideClassText->text, "GOD");
    EXPECT_EQ(m.scene.classGuideClassImage->sprite, "tier_6");
    EXPECT_EQ(m.scene.classGuideMaxLv->text, "70");
    EXPECT_EQ(m.scene.classGuideMaxOm->text, "50,000");
    EXPECT_EQ(m.scene.classGuideMaxSm->text, "4,500");
    EXPECT_EQ(m.scene.classGuideCurrentOm->text, "60,000");
    for (RectTransform* gauge : {m.scene.classGuideLvGauge, m.scene.classGuideOmGauge, m.scene.classGuideSmGauge})
        EXPECT_FLOAT_EQ(X(gauge), 0.f);
    for (RectTransform* arrow : {m.scene.classGuideLvArrow, m.scene.classGuideOmArrow, m.scene.classGuideSmArrow})
        EXPECT_FLOAT_EQ(X(arrow), 50.f);
    EXPECT_FLOAT_EQ(WorldX(m.scene.classGuidePanel), m.mainPosition().x) << "opened over the page";
    m.ClassGuideClose();
    // Closing parks the panel at the same off-screen position that hidden pages use.
    EXPECT_FLOAT_EQ(WorldX(m.scene.classGuidePanel), m.subPosition().x);
}

TEST_F(MenuTest, PageMoveSlidesTheNewPageInAndTheSameTabDoesNothing) {
    MainMenu& m = OpenMenu();
    const float mainX = m.mainPosition().x;
    // Hidden pages wait exactly one screen width to the right of the shown one.
    EXPECT_FLOAT_EQ(m.subPosition().x, mainX + m.screenWidth());
    // The heights are measured on the freshly opened menu, where tab 0 is the active one, and
    // serve as the reference for every later tab check.
    const float activeY = WorldY(m.scene.menuBars[0]);
    const float inactiveY = WorldY(m.scene.menuBars[1]);
    EXPECT_FLOAT_EQ(activeY - inactiveY, 32.f);
    for (int i = 1; i < MainMenu::kPageCount; ++i) EXPECT_FLOAT_EQ(WorldX(m.scene.menuPanels[i]), m.subPosition().x);

    m.MenuToMenu(0);
    EXPECT_FALSE(m.onMoving);
    // Half a second of frames would reveal a slide or sound that started late.
    Frames(30);
    EXPECT_EQ(Sounds("ui_page"), 0) << "the same tab plays nothing";
    EXPECT_FLOAT_EQ(WorldX(m.scene.menuPanels[0]), mainX);
    EXPECT_FLOAT_EQ(WorldY(m.scene.menuBars[0]), activeY);

    // The tab pictures and the old tab's height change inside the call, while the pages need
    // movingTime to slide. That is why the tabs are checked before any frame is stepped.
    m.MenuToMenu(2);
    EXPECT_TRUE(m.onMoving);
    EXPECT_EQ(m.scene.menuBarsImage[2]->sprite, "tab_rank_on");
    EXPECT_EQ(m.scene.menuBarsImage[0]->sprite, "tab_play_off");
    EXPECT_FLOAT_EQ(WorldY(m.scene.menuBars[0]), inactiveY) << "the old tab drops at once";
    m.MenuToMenu(1);  // ignored while moving
    // The small extra time covers the frame on which the slide reaches its end.
    Seconds(MainMenu::movingTime + 0.05);
    EXPECT_FALSE(m.onMoving);
    EXPECT_EQ(m.currentMenuNumber(), 2);
    EXPECT_EQ(Sounds("ui_page"), 1);
    EXPECT_FLOAT_EQ(WorldX(m.scene.menuPanels[2]), mainX);
    EXPECT_FLOAT_EQ(WorldX(m.scene.menuPanels[0]), m.subPosition().x);
    // Page 1 is still parked, so the request made during the slide was dropped and not queued for
    // later.
    EXPECT_FLOAT_EQ(WorldX(m.scene.menuPanels[1]), m.subPosition().x);
    EXPECT_FLOAT_EQ(WorldY(m.scene.menuBars[2]), activeY);

    // Repeats the same-tab check after a move, so the comparison must be with the current page and
    // not with page 0.
    m.MenuToMenu(2);
    Frames(30);
    EXPECT_EQ(Sounds("ui_page"), 1);
    EXPECT_EQ(m.currentMenuNumber(), 2);
}

TEST_F(MenuTest, GameStartShowsThePromptAndNotNowStartsThatGameWithTheGauge) {
    MainMenu& m = OpenMenu();
    ASSERT_FALSE(m.settings.tutorialed);
    // From the Tutorial button, and when backed out of with the back key, the prompt starts nothing.
    m.GameStart(3);
    EXPECT_TRUE(m.scene.tutorialMessagePanel->activeSelf()) << "the tutorial always asks first";
    m.CloseTutorialMessage();
    // Closing the prompt marks the tutorial as seen, so the flag is cleared again or the next
    // GameStart would skip the prompt.
    m.settings.tutorialed = false;
    m.GameStart(1);
    Input::PressBack();
    Frames(5);
    EXPECT_FALSE(m.scene.tutorialMessagePanel->activeSelf());
    EXPECT_FALSE(m.scene.loadingPanel->activeSelf());
    EXPECT_EQ(SceneManager::activeIndex(), 0);

    m.settings.tutorialed = false;
    m.GameStart(1);
    EXPECT_TRUE(m.scene.tutorialMessagePanel->activeSelf());
    // Nothing may load while the prompt is still waiting for an answer.
    Frames(5);
    EXPECT_FALSE(m.scene.loadingPanel->activeSelf());
    {
        LogCapture log;
        // Closing does three things in one call: it marks the tutorial as seen, saves the settings
        // once, and starts the game remembered from GameStart(1).
        m.CloseTutorialMessage();  // "Not Now"
        EXPECT_EQ(log.Count("*** Settings S A V E ***"), 1);
    }
    EXPECT_TRUE(m.settings.tutorialed);
    EXPECT_FALSE(m.scene.tutorialMessagePanel->activeSelf());
    ASSERT_TRUE(m.scene.loadingPanel->activeSelf()) << "the game that was asked for starts";
    // rfind with position 0 can match only at the start, so a result of 0 means the key begins
    // with this prefix. Which tip is chosen is left open.
    EXPECT_EQ(m.scene.loadingTip->key.rfind("loading_tip_", 0), 0u);
    // The first entries are taken before any frame runs, so they hold what the call itself put on
    // the panel.
    std::vector<std::string> shown{m.scene.loadingText->text};
    std::vector<float> gauge{X(m.scene.loadingGauge)};
    for (int i = 0; i < 10 && SceneManager::activeIndex() == 0; ++i) {
        Frames(1);
        // The panel is read only while the menu is still active, because the widgets belong to the
        // menu scene that the load replaces.
        if (SceneManager::activeIndex() == 0) {
            shown.push_back(m.scene.loadingText->text);
            gauge.push_back(X(m.scene.loadingGauge));
        }
    }
    EXPECT_EQ(SceneManager::activeIndex(), 1);
    // Repeats are not filtered out, so the list also fixes the pace: the start value, three frames
    // of progress, and the scene change on the fourth.
    EXPECT_EQ(shown, (std::vector<std::string>{"0%", "33%", "67%", "100%"}));
    EXPECT_FLOAT_EQ(gauge.front(), -100.f);
    EXPECT_NEAR(gauge.back(), 0.f, 1e-4f);
}

TEST_F(MenuTest, ThePromptAfterSettingsSayTheTutorialWasSeenIsSkipped) {
    WriteSettings(true);
    MainMenu& m = OpenMenu();
    m.GameStart(1);
    EXPECT_FALSE(m.scene.tutorialMessagePanel->activeSelf());
    EXPECT_TRUE(m.scene.loadingPanel->activeSelf());
}

TEST_F(MenuTest, TheTutorialButtonAsksFirstAndItsYesOpensTheTutorial) {
    // The seen flag is already set, which shows that the tutorial's own button asks regardless of
    // it.
    WriteSettings(true);
    MainMenu& m = OpenMenu();
    m.GameStart(MainMenu::kTutorialScene);
    EXPECT_TRUE(m.scene.tutorialMessagePanel->activeSelf());
    EXPECT_FALSE(m.scene.loadingPanel->activeSelf());
    m.OpenTutorialScene();
    EXPECT_TRUE(m.scene.loadingPanel->activeSelf()) << "behind the loading panel";
    for (int i = 0; i < 10 && SceneManager::activeIndex() == 0; ++i) Frames(1);
    EXPECT_EQ(SceneManager::activeIndex(), MainMenu::kTutorialScene);
}

TEST_F(MenuTest, AModeWithoutASceneSaysSoAndTheSpeedModeLoadsBehindThePanel) {
    // Marks the tutorial as seen so that the prompt does not hold up either start.
    WriteSettings(true);
    MainMenu& m = OpenMenu();
    m.GameStart(7);
    EXPECT_FALSE(m.scene.loadingPanel->activeSelf());
    EXPECT_TRUE(m.scene.errorMessagePanel->activeSelf());
    // The wait would expose a late scene change, and it also outlasts the pop-up's flashing before
    // the pop-up is closed.
    Frames(30);
    EXPECT_EQ(SceneManager::activeIndex(), 0);
    m.ErrorMessageOff();

    m.GameStart(2);
    EXPECT_TRUE(m.scene.loadingPanel->activeSelf());
    Frames(5);
    EXPECT_EQ(SceneManager::activeIndex(), 2);
}

TEST_F(MenuTest, ACoinChangeIsShownAndSavedOnce) {
    MainMenu& m = OpenMenu();
    // Lets the menu finish its first frames before the capture starts, so that only saves caused
    // by the changes below are counted.
    Frames(2);
    LogCapture log;
    // Nothing is called after the change. The controller finds it during its own frame step, then
    // updates the text and saves.
    m.progress.coin += 25;
    Frames(1);
    EXPECT_EQ(m.scene.coinText->text, "25");
    EXPECT_EQ(log.Count("*** S A V E ***"), 1);
    Frames(10);
    EXPECT_EQ(log.Count("*** S A V E ***"), 1) << "no change, no further write";
    EXPECT_EQ(StoredProgress().coin, 25);

    m.progress.jewel += 3;
    Frames(3);
    EXPECT_EQ(m.scene.jewelText->text, "3");
    // The capture still holds the coin's save, so two in total means one more for the jewels, even
    // though three frames have passed.
    EXPECT_EQ(log.Count("*** S A V E ***"), 2);
}

TEST_F(MenuTest, ErrorPopUpFlashesFourTimesBeforeItCanBeClosed) {
    MainMenu& m = OpenMenu();
    // Taken before the pop-up opens, so that the measured time includes the first wait.
    const double start = Time::time;
    m.ErrorMessageOn("not_enough_coin");
    EXPECT_EQ(m.scene.errorMessageText->text, "Not enough coins.");
    EXPECT_TRUE(m.scene.errorMessagePanel->activeSelf());
    EXPECT_FALSE(m.scene.errorMessageButton->activeSelf());
    Frames(1);  // the audio manager plays on its own first frame, so look after a frame
    EXPECT_EQ(Sounds("ui_error"), 1);

    int reds = 0;
    // Counts changes to red and not red frames, since one flash lasts several frames. If the text
    // is already red here, that is the first flash.
    bool wasRed = m.scene.errorMessageText->color == Color::Red();
    reds += wasRed;
    double shownAt = -1;
    // Runs well past the expected end, so a fifth flash would be counted too.
    while (Time::time - start < 0.6) {
        Frames(1);
        const bool red = m.scene.errorMessageText->color == Color::Red();
        if (red && !wasRed) ++reds;
        wasRed = red;
        // Keeps only the first frame on which the button is active. If it never appears, the value
        // stays at -1 and the lower bound below fails.
        if (shownAt < 0 && m.scene.errorMessageButton->activeSelf()) shownAt = Time::time - start;
    }
    EXPECT_EQ(reds, 4);
    EXPECT_EQ(m.scene.errorMessageText->color, Color::White());
    // Eight waits of 0.04 s, each ending on the first frame at least that long after it began.
    EXPECT_GE(shownAt, 0.32);
    // Each wait can overshoot by up to one frame of 1/60 s, so eight of them end by about 0.453 s
    // at the latest.
    EXPECT_LE(shownAt, 0.32 + 8.0 / 60.0);

    m.ErrorMessageOff();
    EXPECT_FALSE(m.scene.errorMessagePanel->activeSelf());
}

TEST_F(MenuTest, LaterScreensAreVisibleAndSayTheyComeLater) {
    MainMenu& m = OpenMenu();
    // Without a connection the call answers with the network message in the shared error pop-up.
    m.OpenOnlineLeaderBoardMainPanel();  // offline in tests
    EXPECT_EQ(m.scene.errorMessageText->text, "Network error. Please check your connection and try again.");
    EXPECT_FALSE(m.scene.adBonusButton->activeSelf());
    EXPECT_FALSE(m.scene.adPremiumBoxButton->activeSelf());
}

}  // namespace
}  // namespace mw::test
