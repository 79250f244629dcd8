// A game played in the real window (frame steps from the real clock, a resize in the middle) and
// its replay agree: headless as fast as possible, and watched in the window at 4x on a play area
// of another size. The command line's result lines agree too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AutoplayBackend.h"
#include "app/ReplayDeck.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/device/Storage.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"
#include "game/enemies/MeteoriteBase.h"
#include "game/replay/ReplaySession.h"
#include "scenes/Scenes.h"
#include "scenes/game/GameResultProbe.h"
#include "support/ReplayFixture.h"
#include "support/ResultLine.h"

namespace mw::test {
namespace {

struct Outcome {
    int32_t score, lives, kills, crashes;
    int64_t frames;
    bool operator==(const Outcome&) const = default;
};
Outcome Now() {
    return {GameResultProbe::score, GameResultProbe::lives, MeteoriteBase::destroyedCount, MeteoriteBase::crashedCount,
            Time::frameCount};
}

class ReplayWindowTest : public ReplayFixture {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ReplayFixture::SetUp();
    }

    // Plays the replay through a deck on `live` until it runs out.
    static std::pair<Outcome, std::optional<int64_t>> Play(Backend& live, const std::vector<uint8_t>& bytes) {
        Runtime::ResetAll();
        ReplayFile file = ReplayFile::Decode(bytes).file.value();
        const int scene = file.scene;
        ReplayDeck deck(live);
        deck.PlayOnce(std::move(file));
        Runtime runtime(deck);
        RegisterScenes();
        SceneManager::LoadScene(scene);
        while (runtime.Frame()) {
        }
        EXPECT_TRUE(deck.played());
        auto r = std::pair{Now(), deck.divergedAt()};
        Runtime::ResetAll();
        return r;
    }

};

TEST_F(ReplayWindowTest, AWindowGameAndItsReplaysAgree) {
    Outcome played;
    std::vector<uint8_t> bytes;
    {
        auto window = SdlBackend::Create();
        ASSERT_NE(window, nullptr);
        Runtime::ResetAll();
        Random::Seed(4);
        AutoplayBackend bot(*window);
        ReplayDeck deck(bot);
        deck.FirstSeed(4);
        Runtime runtime(deck);
        RegisterScenes();
        SceneManager::LoadScene(1);
        bool resized = false;
        while (Time::time < 8.0) {
            ASSERT_TRUE(runtime.Frame());
            if (!resized && Time::time > 4.0) {
                window->ResizeWindow(400, 800);
                resized = true;
            }
        }
        deck.EndRun();
        played = Now();
        bytes = deck.tape().Encode();
        const ReplayFile& tape = deck.tape();
        ASSERT_FALSE(tape.frames.empty());
        EXPECT_NE(tape.frames.front().areaWidth, tape.frames.back().areaWidth) << "the resize is in the replay";
        Runtime::ResetAll();
    }
    ASSERT_GT(played.kills, 0) << "the bot played";

    HeadlessBackend headless(1080, 2160);
    const auto [headlessOutcome, headlessDiverged] = Play(headless, bytes);
    EXPECT_EQ(headlessOutcome, played);
    EXPECT_EQ(headlessDiverged, std::nullopt);

    // Watched in a wide window: the recording's play area keeps its shape, with bars beside it.
    auto window = SdlBackend::Create();
    ASSERT_NE(window, nullptr);
    window->ResizeWindow(600, 500);
    ReplaySession::watchSpeed = 4;
    const auto [watched, watchedDiverged] = Play(*window, bytes);
    EXPECT_EQ(watched, played);
    EXPECT_EQ(watchedDiverged, std::nullopt);
}

TEST_F(ReplayWindowTest, AWindowRunEndedByGameSecondsPrintsTheHeadlessResultLine) {
    const std::string file = (dir / "window.replay").string();
    const std::string window = ResultLine(
        {"--autoplay", "--scene", "2", "--seed", "4", "--game-seconds", "4", "--data-dir", dir.string(), "--record", file});
    ASSERT_NE(window.find("result scene=2 seed=4 frames="), std::string::npos) << window;
    const std::string replayed = ResultLine({"--headless", "--replay", file, "--data-dir", dir.string()});
    EXPECT_EQ(replayed, window.substr(0, window.size() - 1) + " replay=ok\n");
}

}  // namespace
}  // namespace mw::test
