// A long headless menu session with the bot (games, result panels, saves, menu visits, one after
// another): the process's resident memory must stay flat, not grow with the session's length.
// METEORWARD_SOAK_SECONDS sets the length (default 20,000 game seconds; docs/benchmarks.md has the
// figures for 10,000 and 100,000).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/AutoplayBackend.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/device/Storage.h"
#include "engine/headless/HeadlessBackend.h"
#include "scenes/Scenes.h"

namespace mw {
namespace {

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_SoakMenuSession(benchmark::State& state) {
    double seconds = 20000;
    if (const char* s = std::getenv("METEORWARD_SOAK_SECONDS")) seconds = std::max(2000.0, std::atof(s));
    const auto dir = std::filesystem::temp_directory_path() / ("mw-soak-" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        Runtime::ResetAll();
        Storage::SetDataDir(dir.string());
        Random::Seed(11);
        HeadlessBackend headless;
        AutoplayBackend bot(headless);
        Runtime runtime(bot);
        RegisterScenes();
        SceneManager::LoadNow(0);
        double warm = 0, tenth = 0;
        while (Time::time + 1e-9 < seconds) {
            runtime.Frame();
            if (warm == 0 && Time::time >= 1000) warm = ResidentMegabytes();
            if (tenth == 0 && Time::time >= seconds / 10) tenth = ResidentMegabytes();
        }
        const double end = ResidentMegabytes();
        state.counters["game_seconds"] = seconds;
        state.counters["rss_mb_at_1000s"] = warm;
        state.counters["rss_mb_at_tenth"] = tenth;
        state.counters["rss_mb_at_end"] = end;
        // Growth over the last nine tenths of the session, per 10,000 game seconds.
        state.counters["mb_per_10000s"] = (end - tenth) / (seconds * 0.9) * 10000.0;
        Runtime::ResetAll();
    }
    Storage::SetDataDir("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SoakMenuSession)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace mw
