// Throughput of both modes headless, side by side: a whole 600 s autoplay game of each, and the
// speed mode's frame cost late in a game. The bot plays with lives topped up before every frame,
// so each game is played to its end instead of idling behind its result panel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

#include "app/AutoplayBackend.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/core/GameManagerBase.h"
#include "game/core/LiveMode.h"
#include "scenes/Scenes.h"

namespace mw {
namespace {

struct ModeGame {
    HeadlessBackend headless;
    AutoplayBackend bot{headless};
    Runtime runtime{bot};
    ModeGame(int scene, uint64_t seed) {
        Runtime::ResetAll();
        Random::Seed(seed);
        RegisterScenes();
        SceneManager::LoadNow(scene);
    }
    ~ModeGame() { Runtime::ResetAll(); }
    void Frame() {
        if (GameManagerBase* gm = LiveMode::Manager(); gm && gm->onGame) {
            while (gm->maxLife < 20) gm->UnlimitRecovery();
            while (gm->currentLife < gm->maxLife) gm->Recovery();
        }
        runtime.Frame();
    }
    void RunTo(double seconds) {
        while (Time::time + 1e-9 < seconds) Frame();
    }
};

// A whole 600 s game of the mode given (1 original, 2 speed): wall time and game seconds per wall
// second.
void BM_Autoplay600s(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    int gameOvers = 0;
    for (auto _ : state) {
        ModeGame game(scene, 3);
        game.RunTo(600);
        if (GameManagerBase* gm = LiveMode::Manager()) gameOvers += gm->gameOverCount;
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["game_overs"] = gameOvers;
}
BENCHMARK(BM_Autoplay600s)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Speed-mode frames after 300 s (three phases open, speed 17): each run plays the same game to
// 300 s and times the next 1,200 frames; a frame's figure is its best over the runs.
void BM_SpeedLateGame(benchmark::State& state) {
    constexpr int kFrames = 1200;
    constexpr int kRuns = 3;
    std::vector<double> best(kFrames, std::numeric_limits<double>::infinity());
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            ModeGame game(2, 7);
            game.RunTo(300);
            for (int i = 0; i < kFrames; ++i) {
                auto t0 = std::chrono::steady_clock::now();
                game.Frame();
                double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
                best[static_cast<size_t>(i)] = std::min(best[static_cast<size_t>(i)], us);
            }
        }
        double sum = 0;
        for (double us : best) sum += us;
        state.SetIterationTime(sum / kFrames * 1e-6);
    }
    state.counters["worst_frame_us"] = *std::max_element(best.begin(), best.end());
    state.counters["frames_over_1ms"] =
        static_cast<double>(std::count_if(best.begin(), best.end(), [](double us) { return us > 1000.0; }));
}
BENCHMARK(BM_SpeedLateGame)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();

}  // namespace
}  // namespace mw
