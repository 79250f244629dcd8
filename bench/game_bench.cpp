// Throughput of the original-mode game headless: the autoplay bot early and late in a game, and
// the frame cost (logic plus physics) with 600 meteorites on the field.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <malloc.h>
#include <vector>

#include "app/AutoplayBackend.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/core/GameManager.h"
#include "game/enemies/spawn/MapManager.h"
#include "scenes/Scenes.h"

namespace mw {
namespace {

struct Game {
    HeadlessBackend headless;
    AutoplayBackend bot{headless};
    Runtime runtime{bot};
    explicit Game(uint64_t seed) {
        Runtime::ResetAll();
        Random::Seed(seed);
        RegisterScenes();
        SceneManager::LoadNow(1);
    }
    ~Game() { Runtime::ResetAll(); }
    void RunTo(double seconds) {
        while (Time::time + 1e-9 < seconds) Frame();
    }
    // A player who keeps the planet alive: twenty lives, topped up before every frame, so the late
    // game goes on spawning and killing instead of idling behind the result panel (late on, several
    // meteorites can reach the planet in the same frame).
    void Frame() {
        if (GameManager* gm = GameManager::instance; keepAlive && gm && gm->onGame) {
            while (gm->maxLife < 20) gm->UnlimitRecovery();
            while (gm->currentLife < gm->maxLife) gm->Recovery();
        }
        runtime.Frame();
    }
    bool keepAlive = false;
};

// Game seconds per wall second over the first two minutes.
void BM_AutoplayFirst120s(benchmark::State& state) {
    for (auto _ : state) {
        Game game(7);
        game.RunTo(120);
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(120.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayFirst120s)->Unit(benchmark::kMillisecond)->Iterations(3);

// Past 670 s a meteorite comes every frame. Each run plays a fresh game to 670 s and times the
// next 1,200 frames one by one. The game is the same on every run, so a frame's figure is its best
// over the runs: a frame slowed down by other work on a shared machine does not count as slow.
void BM_AutoplayLateGame(benchmark::State& state) {
    constexpr int kFrames = 1200;
    constexpr int kRuns = 5;
    std::vector<double> best(kFrames, std::numeric_limits<double>::infinity());
    double worstSeen = 0;
    double gameOvers = 0;  // must stay 0: the frames are to be those of a game being played
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            Game game(7);
            game.keepAlive = true;
            game.RunTo(670);
            for (int i = 0; i < kFrames; ++i) {
                auto t0 = std::chrono::steady_clock::now();
                game.Frame();
                double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
                best[static_cast<size_t>(i)] = std::min(best[static_cast<size_t>(i)], us);
                worstSeen = std::max(worstSeen, us);
            }
            gameOvers += GameManager::instance ? GameManager::instance->gameOverCount : 0;
        }
        double sum = 0;
        for (double us : best) sum += us;
        state.SetIterationTime(sum / kFrames * 1e-6);
    }
    state.counters["worst_frame_us"] = *std::max_element(best.begin(), best.end());
    state.counters["frames_over_1ms"] = static_cast<double>(std::count_if(best.begin(), best.end(), [](double us) { return us > 1000.0; }));
    state.counters["worst_single_run_us"] = worstSeen;
    state.counters["game_overs"] = gameOvers;
}
BENCHMARK(BM_AutoplayLateGame)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();

// 600 live meteorites drifting slowly towards the planet.
void BM_Frame600Meteorites(benchmark::State& state) {
    Game game(11);
    game.RunTo(0.5);
    for (int i = 0; i < 600; ++i)
        MapManager::instance->MakeDirectMeteorite(Random::Range(0.f, 360.f), 1, 1e9f, 1);
    game.RunTo(1.0);
    double worst = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        game.runtime.Frame();
        worst = std::max(worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["worst_frame_us"] = worst;
}
BENCHMARK(BM_Frame600Meteorites)->Unit(benchmark::kMicrosecond)->Iterations(600);

// N live meteorites and no player input: the frame's cost and the heap each one takes, as N grows
// past the caches.
void BM_FrameLiveMeteorites(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    struct Quiet {
        HeadlessBackend headless;
        Runtime runtime{headless};
        Quiet() {
            Runtime::ResetAll();
            Random::Seed(11);
            RegisterScenes();
            SceneManager::LoadNow(1);
        }
        ~Quiet() { Runtime::ResetAll(); }
        void RunTo(double seconds) {
            while (Time::time + 1e-9 < seconds) runtime.Frame();
        }
    } game;
    game.RunTo(0.5);
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < n; ++i) MapManager::instance->MakeDirectMeteorite(Random::Range(0.f, 360.f), 1, 1e9f, 1);
    game.RunTo(1.0);
    const size_t after = mallinfo2().uordblks;
    for (auto _ : state) game.runtime.Frame();
    state.counters["ns_per_meteorite"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_meteorite"] = static_cast<double>(after - before) / n;
}
BENCHMARK(BM_FrameLiveMeteorites)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
}  // namespace mw
