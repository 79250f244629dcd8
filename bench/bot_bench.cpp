// What the autoplay bot costs: a whole 600 s bot game against the replay of that same game, which
// plays the game without the bot's thinking, through the command line's own loop. The ratio is the
// bot's share: 1 would be a free bot.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <string>

#include "app/App.h"
#include "app/Options.h"

namespace mw {
namespace {

double WallSecondsOf(const Options& options) {
    RunHooks quiet;
    quiet.result = [](const std::string&) {};
    auto t0 = std::chrono::steady_clock::now();
    RunApp(options, quiet);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Arg: the scene (1 original, 2 speed). Each iteration plays the bot game, recorded, then its
// replay; the figures are the best of the iterations for each, so a run slowed by other work on the
// machine does not count.
void BM_BotGameAgainstItsReplay(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mw-bot-bench-" + std::to_string(state.range(0)));
    std::filesystem::create_directories(dir);
    Options game;
    game.headless = true;
    game.autoplay = true;
    game.scene = static_cast<int>(state.range(0));
    game.seed = 3;
    game.seedGiven = true;
    game.gameSeconds = 600;
    game.dataDir = dir.string();
    game.record = (dir / "game.replay").string();
    Options replay;
    replay.headless = true;
    replay.dataDir = dir.string();
    replay.replay = game.record;
    double bestGame = std::numeric_limits<double>::infinity(), bestReplay = bestGame;
    for (auto _ : state) {
        bestGame = std::min(bestGame, WallSecondsOf(game));
        bestReplay = std::min(bestReplay, WallSecondsOf(replay));
    }
    state.counters["bot_game_ms"] = bestGame * 1e3;
    state.counters["replay_ms"] = bestReplay * 1e3;
    state.counters["bot_over_replay"] = bestGame / bestReplay;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BotGameAgainstItsReplay)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace mw
