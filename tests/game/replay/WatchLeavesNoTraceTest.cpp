// Watching a kept replay from the records page, through the real menu and game scenes, changes no
// file of the data folder and no progress: every file is hashed before and after.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/meta/MainMenu.h"
#include "game/meta/MenuSceneFixture.h"
#include "game/meta/ResultPanel.h"
#include "game/meta/SaveClass.h"
#include "game/replay/ReplaySession.h"

namespace mw::test {
namespace {

class WatchLeavesNoTrace : public MenuSceneFixture {
protected:
    void TearDown() override {
        ReplaySession::Reset();
        ReplaySession::finisher = nullptr;
        MenuSceneFixture::TearDown();
    }
    std::map<std::string, size_t> Hashes() const {
        std::map<std::string, size_t> h;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file()) continue;
            std::ifstream f(e.path(), std::ios::binary);
            h[std::filesystem::relative(e.path(), dir).string()] =
                std::hash<std::string>{}(std::string(std::istreambuf_iterator<char>(f), {}));
        }
        return h;
    }
    // Waits for the loading sequence's scene, then ends the game with this score and winnings.
    void PlayTo(int scene, int32_t score) {
        // What the replay deck does on the frame after the menu's request: it takes it and
        // plays the replay in the scene that is loading.
        for (int i = 0; i < 20 && SceneManager::activeIndex() != scene; ++i) {
            if (ReplaySession::TakeWatchRequest()) ReplaySession::SetState(ReplaySession::State::Watching);
            Frames(1);
        }
        ASSERT_EQ(SceneManager::activeIndex(), scene);
        Frames(2);
        GameManager* gm = GameManager::instance;
        ASSERT_NE(gm, nullptr);
        gm->currentScore = score;
        gm->currentCoin = 5;
        gm->currentJewel = 2;
        gm->Crashed(gm->currentLife);
        Seconds(6.0);  // the game-over effect and the whole presentation
        ResultPanel::instance->MainMenuButton();
        Frames(2);
        ReplaySession::SetState(ReplaySession::State::Off);  // the deck, when the watched game is left
        Frames(2);
        ASSERT_EQ(SceneManager::activeIndex(), 0);
    }
};

TEST_F(WatchLeavesNoTrace, AWatchedGameChangesNoFile) {
    MainMenu* menu = &OpenMenu();
    menu->CloseTutorialMessage();
    ReplaySession::finisher = [] { return std::optional<std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3}); };
    ReplaySession::SetState(ReplaySession::State::Recording);
    menu->GameStart(1);
    PlayTo(1, 500);
    menu = MainMenu::instance;
    ASSERT_EQ(menu->progress.originalScores[0], 500);
    ASSERT_TRUE(menu->scene.originalWatchButtons[0]->activeSelf());

    // As if the companion settings file had been lost: a game played now would show the mouse
    // hint and save that it was seen; a watched one must not.
    menu->extraSettings.controlHintSeen = false;
    menu->SaveSettings();
    menu->SaveSettings();  // and its backup alike
    const auto before = Hashes();
    const std::vector<uint8_t> progress = SaveClass::Encode(menu->progress);
    ASSERT_TRUE(before.count("replays/original-500-1.replay"));
    menu->scene.originalWatchButtons[0]->Get<Button>()->onClick.Invoke();
    PlayTo(1, 900);
    EXPECT_EQ(Hashes(), before);
    EXPECT_EQ(SaveClass::Encode(MainMenu::instance->progress), progress);
}

}  // namespace
}  // namespace mw::test
