#include "app/App.h"

#include "app/AutoplayBackend.h"
#include "app/FastForwardBackend.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <random>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Version.h"
#include "engine/device/Resources.h"
#include "engine/device/Storage.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"
#include "game/enemies/MeteoriteBase.h"
#include "scenes/Scenes.h"
#include "game/online/OnlineSettings.h"
#include "scenes/game/GameResultProbe.h"

namespace mw {

namespace {
std::vector<std::pair<std::string, std::function<std::string()>>>& ResultFields() {
    static std::vector<std::pair<std::string, std::function<std::string()>>> f;
    return f;
}

void EndLog() {
    Log::CloseFile();
    Log::SetTerminalLevel(Log::Level::Info);
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}
}  // namespace

void AddResultField(std::string key, std::function<std::string()> value) {
    for (auto& [k, v] : ResultFields())
        if (k == key) {
            v = std::move(value);
            return;
        }
    ResultFields().emplace_back(std::move(key), std::move(value));
}

int RunApp(const Options& o) {
    uint64_t seed = o.seedGiven ? o.seed : std::random_device{}();
    Random::Seed(seed);
    if (!o.dataDir.empty()) Storage::SetDataDir(o.dataDir);
    if (!o.headless) {
        // The window build keeps its whole log in the data folder; the terminal gets what is wrong.
        if (!o.verbose) Log::SetTerminalLevel(Log::Level::Warning);
        if (!Storage::DataDir().empty()) Log::OpenFile(Storage::DataDir() + "/" + kLogFileName);
    }
    Log::Write("meteorward " + std::string(kGameVersion) + "; assets: " + Resources::AssetDir() +
               "; data: " + Storage::DataDir());
    AppSettings().autoplay = o.autoplay;
    OnlineSettings::LoadCurrent(o.onlineSettings);

    std::unique_ptr<Backend> backend;
    SdlBackend* window = nullptr;
    if (o.headless) {
        backend = std::make_unique<HeadlessBackend>();
    } else {
        auto sdl = SdlBackend::Create();
        if (!sdl) {
            Log::Error("no window could be opened; run with --headless to play without one");
            EndLog();
            return 1;
        }
        window = sdl.get();
        backend = std::move(sdl);
    }
    std::unique_ptr<Backend> skip;
    if (window && o.fastForward) {
        skip = std::make_unique<FastForwardBackend>(*backend, *o.fastForward);
        backend.swap(skip);  // the window stays owned by `skip`, below the wrapper
    }

    std::unique_ptr<Backend> bot;
    if (o.autoplay) bot = std::make_unique<AutoplayBackend>(*backend);
    Runtime runtime(bot ? *bot : *backend);
    RegisterScenes();
    if (!SceneManager::exists(o.scene)) {
        std::cerr << "meteorward: there is no scene " << o.scene << "\n" << UsageText();
        Runtime::ResetAll();
        EndLog();
        return 2;
    }
    SceneManager::LoadNow(o.scene);

    auto wallStart = std::chrono::steady_clock::now();
    while (true) {
        if (o.gameSeconds && Time::time + 1e-9 >= *o.gameSeconds) break;
        // A game left paused must not run forever headless.
        if (o.headless && o.gameSeconds && Time::unscaledTime > *o.gameSeconds + 600) break;
        if (!runtime.Frame()) break;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    if (window && !o.screenshot.empty()) window->SaveScreenshot(o.screenshot);
    if (o.headless) {
        if (GameResultProbe::seen) {
            AddResultField("score", [] { return std::to_string(GameResultProbe::score); });
            if (GameResultProbe::hasLevel)
                AddResultField("level", [] { return std::to_string(GameResultProbe::level); });
            AddResultField("lives", [] { return std::to_string(GameResultProbe::lives); });
            AddResultField("kills", [] { return std::to_string(MeteoriteBase::destroyedCount); });
            AddResultField("crashes", [] { return std::to_string(MeteoriteBase::crashedCount); });
        }
        std::string line = "result scene=" + std::to_string(o.scene) + " seed=" + std::to_string(seed) +
                           " frames=" + std::to_string(Time::frameCount) + " game_seconds=" + Seconds(Time::time) +
                           " wall_seconds=" + Seconds(wall);
        for (auto& [k, v] : ResultFields()) line += " " + k + "=" + v();
        std::cout << line << std::endl;
    }
    Runtime::ResetAll();
    EndLog();
    return 0;
}

int Main(const std::vector<std::string>& args) {
    ParseResult p = ParseOptions(args);
    if (!p.error.empty()) {
        std::cerr << "meteorward: " << p.error << "\n" << UsageText();
        return 2;
    }
    if (p.options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (p.options.version) {
        std::cout << "meteorward " << kGameVersion << "\n";
        return 0;
    }
    return RunApp(p.options);
}

}  // namespace mw
