#include "app/App.h"

#include "app/AutoplayBackend.h"
#include "app/DeviceFingers.h"
#include "app/FastForwardBackend.h"
#include "app/ReplayDeck.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <random>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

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
#include "game/meta/ExtraSettings.h"
#include "game/meta/SettingsSaveData.h"
#include "scenes/Scenes.h"
#include "game/online/OnlineSettings.h"
#include "scenes/game/GameResultProbe.h"

namespace mw {

namespace {
// The list is a function-local static, built on first use, so a field can be added even during
// static initialisation. Its order is the print order.
std::vector<std::pair<std::string, std::function<std::string()>>>& ResultFields() {
    static std::vector<std::pair<std::string, std::function<std::string()>>> f;
    return f;
}

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int signal) { g_stopSignal = signal; }

// SIGINT and SIGTERM end the run after the frame in progress, the way closing the window does; a
// second one ends the process at once. Installed before the window opens, so the window library
// leaves them to us.
void CatchStopSignals(bool on) {
    g_stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = on ? OnStopSignal : SIG_DFL;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void EndLog() {
    CatchStopSignals(false);
    Log::CloseFile();
    Log::SetTerminalLevel(Log::Level::Info);
}

// Settings and the online settings (they hold write codes) are configuration; the log is state;
// progress and replays stay in the data folder.
void PlaceFiles() {
    Storage::PlaceIn(Storage::Folder::Config, SettingsSaveData::kFileName);
    Storage::PlaceIn(Storage::Folder::Config, ExtraSettings::kFileName);
    Storage::PlaceIn(Storage::Folder::Config, OnlineSettings::kFileName);
    Storage::PlaceIn(Storage::Folder::State, kLogFileName);
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}
}  // namespace

// A key added again replaces the callback in its old position, so the result line never shows a
// key twice. The callback runs only when the line is printed, not here.
void AddResultField(std::string key, std::function<std::string()> value) {
    for (auto& [k, v] : ResultFields())
        if (k == key) {
            v = std::move(value);
            return;
        }
    ResultFields().emplace_back(std::move(key), std::move(value));
}

namespace {
// One run: what the loop needs from frame to frame. It lives on the heap, because in the browser
// the page's frame callback goes on using it after RunApp has returned to the page.
struct AppRun {
    Options o;
    RunHooks hooks;
    uint64_t seed = 0;
    int startScene = 0;
    // Declared in building order, so they go in the reverse one.
    std::unique_ptr<Backend> backend;
    std::unique_ptr<Backend> skip;
    SdlBackend* window = nullptr;
    std::unique_ptr<DeviceFingers> devices;
    std::unique_ptr<Backend> bot;
    std::unique_ptr<ReplayDeck> deck;
    std::unique_ptr<Runtime> runtime;
    std::chrono::steady_clock::time_point wallStart;
    bool timeUp = false;

    // One frame; false once the run is over.
    bool Step();
    // Saves, reports and closes; returns the process exit status.
    int Finish();
};

bool AppRun::Step() {
    if (o.gameSeconds && Time::time + 1e-9 >= *o.gameSeconds) {
        timeUp = true;
        return false;
    }
    // A game left paused must not run forever headless.
    if (o.headless && o.gameSeconds && Time::unscaledTime > *o.gameSeconds + 600) return false;
    if (g_stopSignal) {
        Log::Write(g_stopSignal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM");
        return false;
    }
    if (!runtime->Frame()) return false;
    if (hooks.afterFrame && !hooks.afterFrame()) return false;
    return true;
}

int AppRun::Finish() {
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    deck->EndRun();

    if (window) WindowPlacement::Save(window->Placement());
    if (window && !o.screenshot.empty()) window->SaveScreenshot(o.screenshot);
    // A window run stopped by --game-seconds, or a replay watched, reports as a headless run does,
    // so the two compare.
    if (o.headless || timeUp || deck->played()) {
        if (GameResultProbe::seen) {
            AddResultField("score", [] { return std::to_string(GameResultProbe::score); });
            if (GameResultProbe::hasLevel)
                AddResultField("level", [] { return std::to_string(GameResultProbe::level); });
            AddResultField("lives", [] { return std::to_string(GameResultProbe::lives); });
            AddResultField("kills", [] { return std::to_string(MeteoriteBase::destroyedCount); });
            AddResultField("crashes", [] { return std::to_string(MeteoriteBase::crashedCount); });
        }
        std::string line = "result scene=" + std::to_string(startScene) + " seed=" + std::to_string(seed) +
                           " frames=" + std::to_string(Time::frameCount) + " game_seconds=" + Seconds(Time::time) +
                           " wall_seconds=" + Seconds(wall);
        for (auto& [k, v] : ResultFields()) line += " " + k + "=" + v();
        if (deck->played())
            line += deck->divergedAt()      ? " replay=diverged frame=" + std::to_string(*deck->divergedAt())
                    : deck->checkedWhole() ? " replay=ok"
                                           : " replay=unchecked";
        if (hooks.result) hooks.result(line);
        else std::cout << line << std::endl;
    }
    if (hooks.atEnd) hooks.atEnd();
    Runtime::ResetAll();
    EndLog();
    return 0;
}

#ifdef __EMSCRIPTEN__
// The page's frames come from the browser's display refresh, paused with the tab.
void BrowserFrame(void* arg) {
    auto* run = static_cast<AppRun*>(arg);
    if (run->Step()) return;
    emscripten_cancel_main_loop();
    run->Finish();
    delete run;
}
#endif
}  // namespace

int RunApp(const Options& o, const RunHooks& hooks) {
    std::optional<ReplayFile> replay;
    if (!o.replay.empty()) {
        replay = ReplayFile::Load(o.replay);  // a refusal is logged
        if (!replay) {
            EndLog();
            return 2;
        }
    }
    auto run = std::make_unique<AppRun>();
    run->o = o;
    run->hooks = hooks;
    const uint64_t seed = run->seed = replay ? replay->seed : o.seedGiven ? o.seed : std::random_device{}();
    const int startScene = run->startScene = replay ? replay->scene : o.scene;
    Random::Seed(seed);
    PlaceFiles();
    if (!o.dataDir.empty()) Storage::SetDataDir(o.dataDir);
    if (!o.headless) {
        // The window build keeps its whole log in the state folder; the terminal gets what is wrong.
        if (!o.verbose) Log::SetTerminalLevel(Log::Level::Warning);
        const std::string logFolder = Storage::FolderPath(Storage::Folder::State);
        if (!logFolder.empty()) Log::OpenFile(logFolder + "/" + kLogFileName);
    }
    Log::Write("meteorward " + std::string(kGameVersion) + "; assets: " + Resources::AssetDir() +
               "; data: " + Storage::DataDir() + "; config: " + Storage::FolderPath(Storage::Folder::Config) +
               "; state: " + Storage::FolderPath(Storage::Folder::State));
    AppSettings().autoplay = o.autoplay;
    OnlineSettings::LoadCurrent(o.onlineSettings);

    CatchStopSignals(true);
    std::unique_ptr<Backend>& backend = run->backend;
    SdlBackend*& window = run->window;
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
        // The window comes back where the player left it, as large, in full screen if it was.
        if (std::optional<WindowPlacement> kept = WindowPlacement::Load()) window->Restore(*kept);
        backend = std::move(sdl);
    }
    if (window && o.fastForward) {
        run->skip = std::make_unique<FastForwardBackend>(*backend, *o.fastForward);
        backend.swap(run->skip);  // the window stays owned by `skip`, below the wrapper
    }

    // Keys and pads play as fingers, below the bot and the recorder.
    run->devices = std::make_unique<DeviceFingers>(*backend);
    DeviceFingers& devices = *run->devices;
    std::unique_ptr<Backend>& bot = run->bot;
    if (o.autoplay && !replay)
        bot = std::make_unique<AutoplayBackend>(devices, AutoplayBackend::Habits{o.botLetsGo, o.botWatches, o.botDaily});
    // Every game played is recorded; a replay is played instead of the player's or the bot's input.
    run->deck = std::make_unique<ReplayDeck>(bot ? *bot : static_cast<Backend&>(devices));
    ReplayDeck& deck = *run->deck;
    deck.FirstSeed(seed);
    if (!o.record.empty()) deck.RecordTo(o.record);
    if (replay) deck.PlayOnce(std::move(*replay));
    run->runtime = std::make_unique<Runtime>(deck);
    RegisterScenes();
    if (!SceneManager::exists(startScene)) {
        std::cerr << "meteorward: there is no scene " << startScene << "\n" << UsageText();
        Runtime::ResetAll();
        EndLog();
        return 2;
    }
    // A game scene is built in the first frame, as one started from the menu is, so that it is
    // recorded from the same point.
    if (ReplayDeck::IsGame(startScene)) SceneManager::LoadScene(startScene);
    else SceneManager::LoadNow(startScene);

    run->wallStart = std::chrono::steady_clock::now();
#ifdef __EMSCRIPTEN__
    // The page returns to the browser here and keeps the run for its frame callback.
    if (!o.headless) {
        emscripten_set_main_loop_arg(BrowserFrame, run.release(), 0, 1);
        return 0;
    }
#endif
    while (run->Step()) {
    }
    return run->Finish();
}

// A parse error wins over help, and help over version; none of the three starts the game.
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
