// Watching a kept replay from the records page, through the real menu, game scenes and replay
// deck, plays the recorded game and changes no file of the data folder and no progress: every file
// is hashed before and after.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/ReplayDeck.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/meta/MainMenu.h"
#include "game/meta/MenuSceneFixture.h"
#include "game/meta/SaveClass.h"
#include "game/meta/SpeedResultPanel.h"
#include "game/modes/speed/SpeedModeManager.h"
#include "game/replay/ReplayBanner.h"
#include "game/replay/ReplaySession.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/FolderHashes.h"

namespace mw::test {
namespace {

class WatchLeavesNoTrace : public MenuSceneFixture {
protected:
    void SetUp() override {
        MenuSceneFixture::SetUp();
        Random::Seed(5);
        runtime.reset();
        deck = std::make_unique<ReplayDeck>(backend);
        runtime = std::make_unique<Runtime>(*deck);
    }
    void TearDown() override {
        runtime.reset();
        deck.reset();
        ReplaySession::Reset();
        MenuSceneFixture::TearDown();
    }
    std::map<std::string, size_t> Hashes() const { return FolderHashes(dir); }

    std::unique_ptr<ReplayDeck> deck;
};

TEST_F(WatchLeavesNoTrace, AWatchedGameReplaysAndChangesNoFile) {
    MainMenu* menu = &OpenMenu();
    menu->CloseTutorialMessage();
    // A speed game played with no touches: it scores the seconds it lasts.
    menu->GameStart(2);
    auto resultsShown = [] { return SpeedResultPanel::instance && SpeedResultPanel::instance->object().activeSelf(); };
    for (int i = 0; i < 60 * 300 && !resultsShown(); ++i) Frames(1);
    ASSERT_TRUE(resultsShown());
    const int32_t score = SpeedModeManager::instance->currentScore;
    Seconds(3.0);
    SpeedResultPanel::instance->MainMenuButton();
    Frames(2);
    menu = MainMenu::instance;
    ASSERT_GT(score, 0);
    ASSERT_EQ(menu->progress.speedScores[0], score);
    ASSERT_TRUE(menu->scene.speedWatchButtons[0]->activeSelf());

    // As if the companion settings file had been lost: a game played now would show the mouse
    // hint and save that it was seen; a watched one must not.
    menu->extraSettings.controlHintSeen = false;
    menu->SaveSettings();
    menu->SaveSettings();  // and its backup alike
    const auto before = Hashes();
    const std::vector<uint8_t> progress = SaveClass::Encode(menu->progress);
    ASSERT_EQ(before.count("replays/speed-" + std::to_string(score) + "-1.replay"), 1u);

    menu->scene.speedWatchButtons[0]->Get<Button>()->onClick.Invoke();
    bool watched = false;
    int32_t watchedScore = -1;
    for (int i = 0; i < 60 * 300 && !(watched && resultsShown()); ++i) {
        Frames(1);
        if (ReplaySession::watching() && SpeedModeManager::instance) {
            watched = true;
            watchedScore = SpeedModeManager::instance->currentScore;
        }
    }
    ASSERT_TRUE(watched);
    // The recording ends at the results; they stay up for the viewer, settling nothing, until
    // the viewer leaves them.
    Seconds(10.0);
    ASSERT_TRUE(resultsShown());
    EXPECT_TRUE(ReplaySession::watching());
    ASSERT_NE(ReplayBanner::instance, nullptr);
    EXPECT_FALSE(ReplayBanner::instance->pauseButton->object().activeInHierarchy()) << "nothing left to pause";
    EXPECT_FALSE(ReplayBanner::instance->speedButtons[2]->object().activeInHierarchy());
    EXPECT_TRUE(ReplayBanner::instance->leaveButton->object().activeInHierarchy());
    SpeedResultPanel::instance->MainMenuButton();
    for (int i = 0; i < 60 * 10 && SceneManager::activeIndex() != 0; ++i) Frames(1);
    EXPECT_EQ(SceneManager::activeIndex(), 0) << "the watch ends in the menu";
    EXPECT_EQ(ReplaySession::state(), ReplaySession::State::Off);
    EXPECT_EQ(watchedScore, score) << "the recorded game, played again";
    EXPECT_EQ(deck->divergedAt(), std::nullopt);
    EXPECT_EQ(Hashes(), before);
    EXPECT_EQ(SaveClass::Encode(MainMenu::instance->progress), progress);
}

// The viewer's window need not be the size the game was recorded at: the game plays in the
// recording's play area, and a press on the banner still lands on the control under the finger.
TEST_F(WatchLeavesNoTrace, TheControlsTakeTheViewersPressesAtAnyWindowSize) {
    MainMenu* menu = &OpenMenu();
    menu->CloseTutorialMessage();
    menu->GameStart(2);
    for (int i = 0; i < 60 * 300 && !(SpeedResultPanel::instance && SpeedResultPanel::instance->object().activeSelf()); ++i)
        Frames(1);
    SpeedResultPanel::instance->MainMenuButton();
    Frames(2);
    menu = MainMenu::instance;
    ASSERT_TRUE(menu->scene.speedWatchButtons[0]->activeSelf());

    // The viewer's window is half the recording's size.
    HeadlessBackend small(540, 1080);
    runtime.reset();
    deck = std::make_unique<ReplayDeck>(small);
    runtime = std::make_unique<Runtime>(*deck);
    Frames(2);
    MainMenu::instance->scene.speedWatchButtons[0]->Get<Button>()->onClick.Invoke();
    for (int i = 0; i < 30 && !ReplaySession::watching(); ++i) Frames(1);
    Frames(30);
    ASSERT_TRUE(ReplaySession::watching());
    ReplayBanner* banner = ReplayBanner::instance;
    ASSERT_NE(banner, nullptr);
    // Where the 4x control shows in the viewer's window.
    const Rect r = banner->speedButtons[2]->object().Get<RectTransform>()->worldRect();
    const float sx = 540.f / static_cast<float>(Screen::width), sy = 1080.f / static_cast<float>(Screen::height);
    small.Down(9, r.center().x * sx, r.center().y * sy);
    Frames(1);
    small.Up(9, r.center().x * sx, r.center().y * sy);
    Frames(1);
    EXPECT_EQ(ReplaySession::watchSpeed, 4);
}

// The leave control, pressed while the game runs or while the watch rests on its results, ends
// the watch in the frame the menu is built: no recorded frame reaches the menu and no recorded
// finger stays down in it.
TEST_F(WatchLeavesNoTrace, LeavingByTheControlsEndsTheWatchInTheMenu) {
    MainMenu* menu = &OpenMenu();
    menu->CloseTutorialMessage();
    menu->GameStart(2);
    auto resultsShown = [] { return SpeedResultPanel::instance && SpeedResultPanel::instance->object().activeSelf(); };
    for (int i = 0; i < 60 * 300 && !resultsShown(); ++i) {
        Frames(1);
        // A finger put down early in the game and held to its end.
        if (SpeedModeManager::instance && Input::HeldFingers().empty()) backend.Down(5, 100.f, 100.f);
    }
    ASSERT_TRUE(resultsShown());
    SpeedResultPanel::instance->MainMenuButton();
    backend.Up(5, 100.f, 100.f);
    Frames(2);

    // The banner's close while the game runs and on the results, and the back key on the results.
    enum class Way { CloseInGame, CloseOnResults, BackOnResults };
    for (Way way : {Way::CloseInGame, Way::CloseOnResults, Way::BackOnResults}) {
        const bool atResults = way != Way::CloseInGame;
        SCOPED_TRACE(way == Way::CloseInGame ? "close while the game runs" : way == Way::CloseOnResults ? "close on the results" : "back key on the results");
        menu = MainMenu::instance;
        ASSERT_TRUE(menu->scene.speedWatchButtons[0]->activeSelf());
        menu->scene.speedWatchButtons[0]->Get<Button>()->onClick.Invoke();
        for (int i = 0; i < 60 && !ReplaySession::watching(); ++i) Frames(1);
        Frames(120);
        ASSERT_TRUE(ReplaySession::watching());
        ASSERT_EQ(Input::HeldFingers().size(), 1u) << "the recorded finger is down";
        if (atResults) {
            for (int i = 0; i < 60 * 300 && !resultsShown(); ++i) Frames(1);
            Frames(120);
            ASSERT_TRUE(ReplaySession::watching());
        }
        const Vec2 leave = ReplayBanner::instance->leaveButton->object().Get<RectTransform>()->worldRect().center();
        if (way == Way::BackOnResults) backend.PressBack();
        else backend.Down(9, leave.x, leave.y);
        Frames(1);
        EXPECT_EQ(SceneManager::activeIndex(), 0);
        EXPECT_EQ(ReplaySession::state(), ReplaySession::State::Off);
        EXPECT_TRUE(Input::HeldFingers().empty());
        if (way != Way::BackOnResults) backend.Up(9, leave.x, leave.y);
        Frames(60);
        EXPECT_EQ(SceneManager::activeIndex(), 0) << "the menu stays";
        EXPECT_TRUE(Input::HeldFingers().empty());
    }
}

}  // namespace
}  // namespace mw::test
