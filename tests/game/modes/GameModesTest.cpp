// Every entry of the table of modes plays as a mode: its scene is registered and builds its
// manager, a recorded game that ends settles into its records and keeps its replay, a replay of
// it is accepted, and the pause panel's Retry starts the same mode again (the tutorial's starts
// the original game).
#include "game/modes/GameModes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManagerBase.h"
#include "game/core/LiveMode.h"
#include "game/meta/MainMenu.h"
#include "game/meta/PlayerStore.h"
#include "game/presentation/LetterBox.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplaySession.h"
#include "game/replay/ReplayStore.h"
#include "scenes/Scenes.h"
#include "support/GameDataFixture.h"
#include "support/ReplayBytes.h"

namespace mw {
void PrintTo(const GameModeEntry& mode, std::ostream* os) { *os << mode.word; }
}  // namespace mw

namespace mw::test {
namespace {

int32_t recordedScene = 0;  // the scene of the game the replay session hands over

class EveryMode : public GameDataFixture, public ::testing::WithParamInterface<GameModeEntry> {
protected:
    EveryMode() : GameDataFixture("mw-modes-") {}
    void SetUp() override {
        GameDataFixture::SetUp();
        RegisterScenes();
    }
};

TEST_P(EveryMode, BuildsItsManagerSettlesItsRecordsAndRetriesItself) {
    const GameModeEntry& mode = GetParam();
    ASSERT_TRUE(SceneManager::exists(mode.scene)) << "a builder for scene " << mode.scene;
    EXPECT_EQ(ReplayFile::Decode(ReplayBytes(mode.scene)).error, "") << "its replays are games";

    SceneManager::LoadNow(mode.scene);
    Frames(2);
    GameManagerBase* gm = mode.manager();
    ASSERT_NE(gm, nullptr) << "its scene builds its manager";
    EXPECT_EQ(LiveMode::Manager(), gm);
    EXPECT_EQ(ModeHere(GameMode::Original).mode, mode.mode) << "the scene being played is of this mode";

    if (mode.records) {
        PlayerStore* store = PlayerStore::Current();
        ASSERT_NE(store, nullptr);
        recordedScene = mode.scene;
        ReplaySession::finisher = [] { return std::optional<std::vector<uint8_t>>(ReplayBytes(recordedScene)); };
        ReplaySession::SetState(ReplaySession::State::Recording);
        gm->currentScore = 321;
        gm->Crashed(gm->currentLife);
        for (int i = 0; i < 120 && !gm->hud.resultPanel->activeSelf(); ++i) Frames(1);
        Frames(1);
        EXPECT_EQ((store->progress.*mode.records)[0], 321);
        const auto replay = dir / "replays" / (std::string(mode.word) + "-321-1.replay");
        EXPECT_EQ(std::filesystem::is_regular_file(replay), mode.keepsReplays) << replay;
        ReplaySession::Reset();
    }

    // The pause panel's Retry, behind the loading panel.
    gm->RetryButton();
    for (int i = 0; i < 30 && SceneManager::activeIndex() == mode.scene && mode.retryScene != mode.scene; ++i)
        Frames(1);
    Frames(3);
    const int32_t again = mode.mode == GameMode::Tutorial ? ModeOf(GameMode::Original).scene : mode.scene;
    EXPECT_EQ(SceneManager::activeIndex(), again);
    EXPECT_NE(LiveMode::Manager(), nullptr);
}

// On a screen taller than the play area (a 20:9 phone around the game's 1:2 area) bars take the
// top and the bottom (the area always spans the screen's width). Once the opening has slid in, the
// pause button sits in the top-right corner of the play area, below the top bar; the original mode
// alone keeps it in the screen's corner, as it always has.
TEST_P(EveryMode, ItsPauseButtonSitsInItsCornerOfATallPhone) {
    const GameModeEntry& mode = GetParam();
    backend.Resize(1080, 2400);
    Frames(1);
    SceneManager::LoadNow(mode.scene);
    Frames(60 * 4 + 30);  // past the opening, before an untouched speed game ends
    GameManagerBase* gm = mode.manager();
    ASSERT_NE(gm, nullptr);
    const float bar = (static_cast<float>(Screen::height) - static_cast<float>(LetterBox::realHeight)) / 2;
    ASSERT_GT(bar, 10.f) << "the screen has bars above and below the play area";
    const float top = mode.mode == GameMode::Original ? static_cast<float>(Screen::height) : bar + static_cast<float>(LetterBox::realHeight);
    const float right = static_cast<float>(Screen::width);
    const Rect pause = gm->hud.pauseButton->worldRect();
    EXPECT_LE(pause.x + pause.width, right);
    EXPECT_LT(right - (pause.x + pause.width), pause.width) << "the pause button sits at the right";
    EXPECT_LE(pause.y + pause.height, top) << "the pause button reaches above its corner";
    EXPECT_LT(top - (pause.y + pause.height), pause.height) << "the pause button sits at the top";
}

INSTANTIATE_TEST_SUITE_P(Table, EveryMode, ::testing::ValuesIn(kGameModes),
                         [](const ::testing::TestParamInfo<GameModeEntry>& info) {
                             return std::string(info.param.word);
                         });

// The replay store names a mode's files by its word and takes back only the modes that keep them.
TEST(ModeTable, ReplayNamesRoundTripThroughTheTable) {
    for (const GameModeEntry& mode : GameModes()) {
        const std::string name = ReplayStore::NameOf(mode.mode, 50, 7);
        const auto parsed = ReplayStore::Parse(name);
        EXPECT_EQ(parsed.has_value(), mode.keepsReplays) << name;
        if (parsed) {
            EXPECT_EQ(parsed->mode, mode.mode) << name;
        }
    }
    EXPECT_EQ(ModeOfScene(kMenuSceneIndex), nullptr);
    EXPECT_EQ(ModeOfScene(kDemoSceneIndex), nullptr);
}

}  // namespace
}  // namespace mw::test
