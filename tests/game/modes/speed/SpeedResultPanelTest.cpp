// The speed result panel: what a speed game's end settles into the progress and saves, where its
// buttons go, and a game started straight in its scene settling and saving as from the menu.
#include "game/meta/SpeedResultPanel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/device/Storage.h"
#include "game/core/GameManager.h"
#include "game/meta/MainMenu.h"
#include "game/meta/PlayerStore.h"
#include "game/modes/speed/SpeedModeManager.h"
#include "game/replay/ReplaySession.h"
#include "scenes/Scenes.h"
#include "scenes/common/SaveBuilder.h"
#include "scenes/game/CoreBuilder.h"
#include "scenes/game/EnemyTemplates.h"
#include "support/GameDataFixture.h"
#include "support/ReplayBytes.h"

namespace mw::test {
namespace {

// Plays games to their end and checks what is left in the progress, the records and the files. The
// first three tests register the fixture's own scenes 0 and 2, load the menu first so that there
// is progress to settle into, open scene 2 and call EndGame on the live manager. The last test
// registers the real scenes instead and builds a new runtime for each game, so the data folder
// alone carries results to the next one.
class SpeedResultPanelTest : public GameDataFixture {
protected:
    SpeedResultPanelTest() : GameDataFixture("mw-speed-result-") {}
    // A menu scene of stand-in widgets and a speed scene without a spawn director.
    void RegisterFixtureScenes() {
        SceneManager::Register(0, "MainScene", [] {
            MainMenu& menu = CreateObject("MainMenu").Add<MainMenu>();
            menu.scene.menuScene = &CreateObject("MenuScene");
            menu.CheckSceneReferences(Wiring::OnMissing::StandIn);
            BuildSaveManagers();
        });
        SceneManager::Register(2, "SpeedScene", [] {
            CoreBuilder::CoreObjects core = CoreBuilder::BuildSpeedCore();
            EnemyTemplates::PoolOptions options;
            options.lifeParent = core.lifeRow;
            options.speedMode = true;
            EnemyTemplates::AddGamePools(CreateObject("Pools"), options);
        });
    }
    // The last life goes; after the 0.8 s game-over effect the panel has settled the results.
    void EndGame(int32_t score, int32_t coins = 0, int32_t jewels = 0) {
        GameManagerBase* gm = SpeedModeManager::instance;
        ASSERT_NE(gm, nullptr);
        gm->currentScore = score;
        gm->currentCoin = coins;
        gm->currentJewel = jewels;
        // Taking as many lives as are left ends the game in one call, whatever the life count. The
        // wait that follows stops after 120 frames, so a panel that does not open fails the checks
        // instead of hanging the run.
        gm->Crashed(gm->currentLife);
        for (int i = 0; i < 120 && !gm->hud.resultPanel->activeSelf(); ++i) Frames(1);
        Frames(1);
    }
};

TEST_F(SpeedResultPanelTest, SettlesSpeedRecordsAndTheScoreAsExperienceAndSavesOnce) {
    struct Case {
        const char* name;
        int32_t level, exp;
        std::array<int32_t, 3> speedBefore;
        int32_t score;
        int32_t levelAfter, expAfter;
        std::array<int32_t, 3> speedAfter;
        bool newRecord;
    };
    // The first case implies that level 1 costs 100 experience: 150 earned gives level 2 with 50
    // left. In the second, 300 equals the second record and is not entered again. In the third,
    // 301 takes second place, 300 moves to third and 100 drops out; the new record flag stays
    // false because the best score, 500, still stands.
    const Case cases[] = {
        {"150 from level 1", 1, 0, {0, 0, 0}, 150, 2, 50, {150, 0, 0}, true},
        {"equal to a record", 4, 0, {500, 300, 100}, 300, 4, 300, {500, 300, 100}, false},
        {"just above it", 4, 0, {500, 300, 100}, 301, 4, 301, {500, 301, 300}, false},
    };
    RegisterFixtureScenes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::LoadNow(0);
        Frames(2);
        // The menu is taken anew for each case, and the same pointer is read after the speed game,
        // so the test relies on the menu's progress outliving the change to scene 2.
        MainMenu* menu = MainMenu::instance;
        ASSERT_NE(menu, nullptr);
        menu->progress.level = c.level;
        menu->progress.exp = c.exp;
        menu->progress.originalScores = {900, 800, 700};
        menu->progress.speedScores = c.speedBefore;
        menu->progress.coin = 5;
        menu->progress.jewel = 0;
        SceneManager::LoadScene(2);
        Frames(2);
        // The capture starts after both scenes have loaded, so the one save counted below belongs
        // to the end of the game.
        LogCapture log;
        EndGame(c.score, 3, 1);
        SpeedResultPanel& rp = *SpeedResultPanel::instance;
        EXPECT_EQ(rp.earnedExp, c.score) << "the score itself, no factor";
        EXPECT_EQ(menu->progress.level, c.levelAfter);
        EXPECT_EQ(menu->progress.exp, c.expAfter);
        EXPECT_EQ(menu->progress.speedScores, c.speedAfter);
        EXPECT_EQ(rp.isNewRecord, c.newRecord);
        EXPECT_EQ(menu->progress.originalScores, (std::array<int32_t, 3>{900, 800, 700})) << "never touched";
        EXPECT_EQ(menu->progress.coin, 8);
        EXPECT_EQ(menu->progress.jewel, 1);
        EXPECT_EQ(log.Count("*** S A V E ***"), 1);
    }
}

// The first game's 420 must survive both the retry and the way back to the menu; the second game's
// 10 then lands in second place.
TEST_F(SpeedResultPanelTest, RetryStartsANewSpeedGameAndMainMenuGoesBack) {
    RegisterFixtureScenes();
    SceneManager::LoadNow(0);
    Frames(2);
    SceneManager::LoadScene(2);
    Frames(2);
    EndGame(420);
    SpeedResultPanel::instance->RetryButton();
    Frames(2);
    EXPECT_EQ(SceneManager::activeIndex(), 2);
    ASSERT_NE(SpeedModeManager::instance, nullptr);
    EXPECT_EQ(SpeedModeManager::instance->currentScore, 0);
    EXPECT_TRUE(SpeedModeManager::instance->onGame);
    EndGame(10);
    SpeedResultPanel::instance->MainMenuButton();
    Frames(2);
    EXPECT_EQ(SceneManager::activeIndex(), 0);
    EXPECT_EQ(MainMenu::instance->progress.speedScores, (std::array<int32_t, 3>{420, 10, 0}));
}

// A recorded speed game's replay is kept among the speed mode's.
TEST_F(SpeedResultPanelTest, ARecordedGameKeepsItsReplayAsASpeedReplay) {
    RegisterFixtureScenes();
    SceneManager::LoadNow(0);
    Frames(2);
    SceneManager::LoadScene(2);
    Frames(2);
    // The finisher hands over ready-made bytes for scene 2, so the test needs no real recording.
    ReplaySession::finisher = [] { return std::optional<std::vector<uint8_t>>(ReplayBytes(2)); };
    ReplaySession::SetState(ReplaySession::State::Recording);
    EndGame(420);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "replays" / "speed-420-1.replay"));
}

// Both game scenes started straight from the command line: the store is made and both files are
// read first, and the game's results are settled and saved into them.
TEST_F(SpeedResultPanelTest, AGameStartedInItsOwnSceneLoadsAndSavesTheProgress) {
    for (int scene : {1, 2}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        // Emptying the folder outside the loop over scores gives each scene a start without files,
        // while its second game still finds what the first one saved.
        std::filesystem::remove_all(dir);
        int32_t kept = 0;
        for (int32_t score : {400, 250}) {
            // The old runtime goes before the global state is reset, and the folder is set again
            // before the new runtime and its scenes exist.
            runtime.reset();
            Runtime::ResetAll();
            Storage::SetDataDir(dir.string());
            runtime = std::make_unique<Runtime>(backend);
            RegisterScenes();
            SceneManager::LoadNow(scene);
            Frames(2);
            PlayerStore* store = PlayerStore::Current();
            ASSERT_NE(store, nullptr) << "the store comes with the game scene";
            // A reference, so that the check after the game sees the settled value and not an
            // earlier copy.
            const auto& records = scene == 1 ? store->progress.originalScores : store->progress.speedScores;
            EXPECT_EQ(records[0], kept) << "read from the file the last game saved";
            GameManagerBase* gm = scene == 1 ? static_cast<GameManagerBase*>(GameManager::instance)
                                             : SpeedModeManager::instance;
            ASSERT_NE(gm, nullptr);
            gm->currentScore = score;
            gm->Crashed(gm->currentLife);
            for (int i = 0; i < 120 && !gm->hud.resultPanel->activeSelf(); ++i) Frames(1);
            Frames(1);
            // With 400 and then 250, the first game raises the record from 0 to 400, and the
            // second must read 400 and leave it there.
            EXPECT_EQ(records[0], std::max(kept, score));
            EXPECT_TRUE(std::filesystem::exists(dir / "savedata.ren"));
            EXPECT_TRUE(std::filesystem::exists(dir / "settingssavedata.ren"));
            kept = std::max(kept, score);
        }
    }
}

}  // namespace
}  // namespace mw::test
