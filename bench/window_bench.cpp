// What the window costs: the original mode late in a game, drawn at 60 fps into a real window
// (run under a virtual display: xvfb-run -a). The figure is the CPU time of the whole process
// (the game and the renderer's own threads) over a fixed stretch of wall time, in cores.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/AutoplayBackend.h"
#include "app/FastForwardBackend.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/sdl/SdlBackend.h"
#include "game/core/GameManager.h"
#include "scenes/Scenes.h"

namespace mw {
namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The same player as the headless late-game benchmark: lives topped up so the game goes on.
void KeepAlive() {
    if (GameManager* gm = GameManager::instance; gm && gm->onGame) {
        while (gm->maxLife < 20) gm->UnlimitRecovery();
        while (gm->currentLife < gm->maxLife) gm->Recovery();
    }
}

// Plays to 670 s undrawn, then draws for `kWallSeconds` at the game's 60 fps.
void BM_WindowLateGame(benchmark::State& state) {
    constexpr double kSkipTo = 670, kWallSeconds = 10;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        Runtime::ResetAll();
        auto window = SdlBackend::Create();
        if (!window) {
            state.SkipWithError("no window (run under xvfb-run -a)");
            return;
        }
        FastForwardBackend skip(*window, kSkipTo);
        AutoplayBackend bot(skip);
        Random::Seed(7);
        {
            Runtime runtime(bot);
            RegisterScenes();
            SceneManager::LoadNow(1);
            while (skip.forwarding()) {
                KeepAlive();
                runtime.Frame();
            }
            // A few frames so that every picture is loaded before the clock starts.
            for (int i = 0; i < 30; ++i) {
                KeepAlive();
                runtime.Frame();
            }
            long frames = 0;
            double cpu0 = ProcessCpuSeconds();
            auto wall0 = std::chrono::steady_clock::now();
            double wall = 0;
            while (wall < kWallSeconds) {
                KeepAlive();
                runtime.Frame();
                ++frames;
                wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
            }
            double cpu = ProcessCpuSeconds() - cpu0;
            state.SetIterationTime(cpu / static_cast<double>(frames));
            state.counters["cores"] = cpu / wall;
            state.counters["fps"] = static_cast<double>(frames) / wall;
            SdlBackend::FrameStats stats = window->lastFrameStats();
            state.counters["commands"] = stats.commands;
            state.counters["draw_calls"] = stats.drawCalls;
            state.counters["texture_changes"] = stats.textureChanges;
            // The picture, to compare before and after a change to the drawing.
            if (const char* shot = std::getenv("METEORWARD_BENCH_SCREENSHOT")) window->SaveScreenshot(shot);
            state.counters["game_overs"] = GameManager::instance ? GameManager::instance->gameOverCount : 0;
        }
        Runtime::ResetAll();
    }
}
BENCHMARK(BM_WindowLateGame)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();

}  // namespace
}  // namespace mw
