// Renders menu and game screens to PNG files in a window, for looking at layouts in each language
// and window size:  menushots OUT_DIR [LANGUAGE...]  (languages 0 English, 1 Japanese, 2 Korean).
// Run it under a virtual display, for example  xvfb-run -a -s "-screen 0 720x1500x24" menushots /tmp/shots
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/ReplayDeck.h"
#include "engine/Random.h"
#include "engine/input/Input.h"
#include "game/localisation/DeviceText.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/device/Device.h"
#include "engine/device/Storage.h"
#include "engine/net/HttpRequest.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextField.h"
#include "engine/Scene.h"
#include "game/core/GameManager.h"
#include "game/meta/MainMenu.h"
#include "game/meta/QuitPrompt.h"
#include "game/meta/SaveClass.h"
#include "game/meta/SettingsSaveClass.h"
#include "game/meta/SpeedResultPanel.h"
#include "game/modes/speed/SpeedModeManager.h"
#include "game/online/OnlineLeaderboard.h"
#include "game/online/OnlineSettings.h"
#include "engine/Version.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplaySession.h"
#include "game/skills/LevelUpPanel.h"
#include "scenes/Scenes.h"

namespace {

using namespace mw;

// One step of a shot: something done in the menu, then frames run.
struct Step {
    std::function<void(MainMenu&)> act;
    int frames;
    std::function<void(GameManager&)> play = nullptr;  // run in a game scene
};

// The window of the shot being made, for steps that press keys or resize it.
SdlBackend* g_window = nullptr;

struct Shot {
    std::string name;
    int scene;
    std::vector<Step> steps;  // run once the menu has started
};

// A speed game played headless with no touches until its results, recorded by the replay deck:
// the best speed record's replay, so the records page offers a watch of a real game.
struct Recorded {
    int32_t score = 0;
    std::vector<uint8_t> bytes;
};
Recorded& SpeedGame() {
    static Recorded r;
    return r;
}
void RecordSpeedGame() {
    Runtime::ResetAll();
    HeadlessBackend headless;
    ReplayDeck deck(headless);
    deck.FirstSeed(11);
    Runtime runtime(deck);
    RegisterScenes();
    SceneManager::LoadNow(0);
    SceneManager::LoadScene(2);
    auto over = [] { return SpeedResultPanel::instance && SpeedResultPanel::instance->object().activeSelf(); };
    for (int i = 0; i < 60 * 600 && !over(); ++i) runtime.Frame();
    if (SpeedModeManager::instance) SpeedGame() = {SpeedModeManager::instance->currentScore, deck.tape().Encode()};
    Runtime::ResetAll();
    ReplaySession::Reset();
}

void WriteFiles(int language) {
    SaveClass s = SaveClass::FirstLaunch("menushotsmenushotsmenushotsmenus");
    s.level = 12;
    s.tier = 2;
    s.coin = 420;
    s.jewel = 1350;
    for (int i : {0, 3, 5, 8}) s.holdWeapons[static_cast<size_t>(i)] = true;
    for (int i : {0, 2, 10}) s.holdEffects[static_cast<size_t>(i)] = true;
    s.currentWeaponID = 5;
    s.currentEffectID = 10;
    s.originalScores = {12840, 9310, 2075};
    s.speedScores = {std::max(SpeedGame().score, 1), 0, 0};
    Storage::WriteFile("savedata.ren", SaveClass::Encode(s));
    Storage::MakeFolder("replays");
    // Kept replays: two original records (without frames: they show Watch but play nothing) and
    // the recorded speed game.
    for (const char* name : {"replays/original-12840-1.replay", "replays/original-2075-2.replay"}) {
        ReplayFile f;
        f.gameVersion = kGameVersion;
        Storage::WriteFile(name, f.Encode());
    }
    Storage::WriteFile("replays/speed-" + std::to_string(SpeedGame().score) + "-3.replay", SpeedGame().bytes);
    SettingsSaveClass t = SettingsSaveClass::FirstLaunch(language);
    t.language = language;
    t.tutorialed = true;
    Storage::WriteFile("settingssavedata.ren", SettingsSaveClass::Encode(t));
    // Every shot is of a first game, with its control hint.
    Storage::Remove("settingsextra.txt");
}

bool Render(const std::filesystem::path& out, int language, const Shot& shot) {
    Runtime::ResetAll();
    ReplaySession::Reset();
    Random::Seed(7);
    auto backend = SdlBackend::Create();
    if (!backend) return false;
    g_window = backend.get();
    // MENUSHOTS_SIZE=900x900 sets the window; MENUSHOTS_TRIP=420x1100 resizes the started menu
    // to that size and back before the shot.
    const auto size = [](const char* name, int& w, int& h) {
        const char* v = std::getenv(name);
        return v && std::sscanf(v, "%dx%d", &w, &h) == 2;
    };
    int w = 0, h = 0;
    if (size("MENUSHOTS_SIZE", w, h)) backend->ResizeWindow(w, h);
    // MENUSHOTS_DEVICE=touch, keys or pad: the hints speak of that device instead of the mouse.
    if (const char* device = std::getenv("MENUSHOTS_DEVICE"))
        for (InputDevice d : kInputDevices)
            if (std::string(device) == DeviceName(d)) Input::NoteDevice(d);
    // The replay deck records each game and plays the watched one, as in the app.
    ReplayDeck deck(*backend);
    Runtime runtime(deck);
    RegisterScenes();
    WriteFiles(language);
    SceneManager::LoadNow(0);
    for (int i = 0; i < 5; ++i) runtime.Frame();
    int tw = 0, th = 0;
    if (size("MENUSHOTS_TRIP", tw, th)) {
        backend->ResizeWindow(tw, th);
        for (int i = 0; i < 5; ++i) runtime.Frame();
        backend->ResizeWindow(w > 0 ? w : 540, w > 0 ? h : 1080);
        for (int i = 0; i < 5; ++i) runtime.Frame();
    }
    if (shot.scene != 0) SceneManager::LoadNow(shot.scene);
    for (const Step& step : shot.steps) {
        if (step.act && MainMenu::instance) step.act(*MainMenu::instance);
        if (step.play && GameManager::instance) step.play(*GameManager::instance);
        for (int i = 0; i < step.frames; ++i) runtime.Frame();
    }
    // MENUSHOTS_FULLSCREEN=on presses F11 once the shot's page or panel is open (the window
    // fills the screen); =trip presses it twice (full screen and back).
    const char* full = std::getenv("MENUSHOTS_FULLSCREEN");
    if (full && *full) {
        const int presses = std::string(full) == "trip" ? 2 : 1;
        for (int i = 0; i < presses; ++i) {
            backend->PressKey("F11");
            for (int f = 0; f < 10; ++f) runtime.Frame();
        }
    }
    const auto file = out / (shot.name + "_" + std::to_string(language) + "_" + std::to_string(Screen::width) + "x" +
                             std::to_string(Screen::height) + ".png");
    const bool ok = backend->SaveScreenshot(file.string());
    std::cout << file.string() << (ok ? "" : " (failed)") << "\n";
    Runtime::ResetAll();
    return ok;
}

// MENUSHOTS_ONLY=game,paused limits a run to the shots named.
bool Wanted(const std::string& name) {
    const char* only = std::getenv("MENUSHOTS_ONLY");
    if (!only || !*only) return true;
    const std::string list = std::string(",") + only + ",";
    return list.find("," + name + ",") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: menushots OUT_DIR [LANGUAGE...]\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    std::vector<int> languages;
    for (int i = 2; i < argc; ++i) languages.push_back(std::stoi(argv[i]));
    if (languages.empty()) languages = {0, 1, 2};
    // Its own folder, so runs side by side do not read each other's files.
    const auto data = std::filesystem::temp_directory_path() / ("menushots-data-" + std::to_string(::getpid()));
    Storage::SetDataDir(data.string());
    RecordSpeedGame();

    // The world rankings answer from here instead of a server.
    std::string why;
    OnlineSettings::Current() = OnlineSettings::Parse(
        "url = http://rankings.invalid/lb/\nprivate_code = " + std::string(44, 'A') + "\npublic_code = " +
            std::string(24, 'a') + "\nprivate_code_speed = " + std::string(44, 'B') + "\npublic_code_speed = " +
            std::string(24, 'b') + "\nid = Pilot\n",
        why);
    Device::SetInternetOverride(true);
    HttpRequest::SetResponder([](const HttpRequest::Call& call) {
        const std::string& url = call.url;
        if (url.find("/pipe/") == std::string::npos) return HttpRequest::Reply{"", "OK", 200};
        std::string text =
            "a|98760|6|Ace+Pilot_desktop|1767225600|0123456789abcdef0123456789abcdef\n"
            "b|91200|5|\xE6\x98\x9F\xE3\x81\xAE\xE5\xAE\x88\xE3\x82\x8A\xE6\x89\x8B_desktop|1767225600|fedcba9876543210fedcba9876543210\n"
            "c|87000|4|\xEC\x9A\xB0\xEC\xA3\xBC+\xEB\xB0\xA9\xEC\x9C\x84\xEB\x8C\x80_desktop|1767225600|\n"
            "d|2147483647|3|A+very+long+display+name+that+does+not+fit_desktop|1767225600|00112233445566778899aabbccddeeff\n"
            "e|12000|2|\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A\xE3\x81\x8B\xE3\x81\x8D\xE3\x81\x8F\xE3\x81\x91\xE3\x81\x93\xE3\x81\x95\xE3\x81\x97\xE3\x81\x99\xE3\x81\x9B_desktop\n";
        for (int i = 0; i < 6; ++i) text += "p" + std::to_string(i) + "|" + std::to_string(9000 - i * 700) + "|" + std::to_string(i % 7) + "|Player+" + std::to_string(i) + "_desktop\n";
        return HttpRequest::Reply{"", text, 200};
    });
    const auto records = [](MainMenu& m) { m.MenuToMenu(2); };
    const auto rankings = [](MainMenu& m) { m.OpenOnlineLeaderBoardMainPanel(); };
    const auto settings = [](MainMenu& m) { m.MenuToMenu(MainMenu::kSettingsPage); };
    const auto focusName = [](MainMenu&) {
        if (Object* o = Scene::Live().Find("NameField")) o->Get<TextField>()->BeginEdit();
    };
    // Clears the field (which has the keyboard by then), so the typed name stands alone.
    const auto type = [](std::string text) {
        return [text](MainMenu&) {
            for (int i = 0; i < 40; ++i) g_window->PressKey("Backspace");
            g_window->TypeText(text);
        };
    };
    const auto compose = [](std::string text) { return [text](MainMenu&) { g_window->ComposeText(text); }; };

    const auto shop = [](MainMenu& m) { m.MenuToMenu(1); };
    const auto watch = [](MainMenu&) { ReplaySession::SetState(ReplaySession::State::Watching); };
    const auto watchBest = [](MainMenu& m) { m.scene.speedWatchButtons[0]->Get<Button>()->onClick.Invoke(); };
    const std::vector<Shot> shots = {
        {"shop", 0, {{shop, 40}}},
        {"shop_end", 0, {{shop, 30}, {[](MainMenu& m) { m.scene.contentSize->transform().localPosition.y += 2000; }, 10}}},
        {"confirm", 0, {{shop, 30}, {[](MainMenu& m) { m.PurchaseItem(true, 1); }, 10}}},
        {"box_opening", 0, {{shop, 30}, {[](MainMenu& m) { m.BasicBoxOpen(); }, 40}}},
        {"box", 0, {{shop, 30}, {[](MainMenu& m) { m.PremiumBoxOpen(); }, 90}}},
        {"skills", 0, {{[](MainMenu& m) { m.OpenSkillDescription(); }, 20}}},
        {"play", 0, {{nullptr, 20}}},
        {"records", 0, {{records, 40}}},
        {"watch_replay", 0, {{records, 40}, {watchBest, 200}}},
        {"watch_replay_end", 0, {{records, 40}, {watchBest, 60 * 20}}},
        {"watch_replay_2x", 0, {{records, 40}, {watchBest, 60}, {[](MainMenu&) { ReplaySession::watchSpeed = 2; }, 120}}},
        {"watching", 1, {{watch, 240}}},
        {"watching_gameover", 1, {{watch, 240}, {nullptr, 200, [](GameManager& g) { g.GameOver(); }}}},
        {"ranking", 0, {{records, 30}, {rankings, 30}}},
        {"ranking_board", 0, {{records, 30}, {rankings, 30}, {[](MainMenu&) { OnlineLeaderboard::instance->OpenOriginalLeaderBoard(); }, 20}}},
        {"game", 1, {{nullptr, 240}}},
        {"hint", 1, {{nullptr, 330}}},
        // The keys' or pad's focus on the play page (with MENUSHOTS_DEVICE=keys or pad).
        {"focus", 0, {{[](MainMenu&) { for (int i = 0; i < 3; ++i) EventSystem::MoveFocus(UiMove::Down); }, 10}}},
        {"ready", 1, {{nullptr, 40}}},
        {"error_popup", 0, {{[](MainMenu& m) { m.ErrorMessageOn("network_error"); }, 30}}},
        {"error_submit_refused", 0, {{[](MainMenu& m) { m.ErrorMessageOn("submit_refused_check"); }, 30}}},
        {"error_watch_refused", 0, {{[](MainMenu& m) { m.ErrorMessageOn("watch_refused"); }, 30}}},
        {"tutorial_prompt", 0, {{[](MainMenu& m) { m.GameStart(3); }, 20}}},
        {"class_guide", 0, {{[](MainMenu& m) { m.ClassGuideOpen(); }, 20}}},
        {"settings", 0, {{[](MainMenu& m) { m.MenuToMenu(MainMenu::kSettingsPage); }, 40}}},
        // The name field with the keyboard, a name typed through the window's text input.
        {"name_japanese", 0, {{settings, 40}, {focusName, 2}, {type("星の守り手"), 4}}},
        {"name_korean", 0, {{settings, 40}, {focusName, 2}, {type("별지기"), 2}, {compose("한"), 4}}},
        {"name_refused", 0, {{settings, 40}, {focusName, 2}, {type("Ace|One"), 4}}},
        {"quit_menu", 0, {{[](MainMenu&) { QuitPrompt::instance->Ask(); }, 10}}},
        {"quit_game", 1, {{nullptr, 300}, {nullptr, 10, [](GameManager&) { QuitPrompt::instance->Ask(); }}}},
        // Full screen pressed during the countdown, then the opening plays at the new size.
        {"fullscreen_countdown", 1, {{nullptr, 60}, {[](MainMenu&) {}, 300, [](GameManager&) { g_window->PressKey("F11"); }}}},
        {"resized_opening", 1,
         {{nullptr, 170}, {[](MainMenu&) {}, 150, [](GameManager&) { g_window->ResizeWindow(420, 900); }}}},
        {"many_lives", 1,
         {{nullptr, 240}, {nullptr, 20, [](GameManager& g) {
              for (int i = 0; i < 7; ++i) g.UnlimitRecovery();
              g.Crashed(3);
          }}}},
        {"tutorial_paused", 3, {{nullptr, 240}, {nullptr, 20, [](GameManager& g) { g.PauseButton(); }}}},
        {"levelup", 1, {{nullptr, 240}, {nullptr, 120, [](GameManager&) { LevelUpPanel::instance->LevelUp(); }}}},
        {"paused", 1,
         {{nullptr, 240},
          {nullptr, 40, [](GameManager&) { LevelUpPanel::instance->LevelUp(); }},
          {nullptr, 10, [](GameManager&) { LevelUpPanel::instance->skillButtons[0]->onClick.Invoke(); }},
          {nullptr, 20, [](GameManager& g) { g.PauseButton(); }}}},
        {"picked", 1,
         {{nullptr, 240},
          {nullptr, 40, [](GameManager&) { LevelUpPanel::instance->LevelUp(); }},
          {nullptr, 20, [](GameManager&) { LevelUpPanel::instance->skillButtons[1]->onClick.Invoke(); }}}},
        {"gameover", 1,
         {{nullptr, 240},
          {nullptr, 40, [](GameManager&) { LevelUpPanel::instance->LevelUp(); }},
          {nullptr, 120, [](GameManager& g) { g.GameOver(); }}}},
    };
    bool ok = true;
    for (int language : languages)
        for (const Shot& shot : shots)
            if (Wanted(shot.name)) ok = Render(out, language, shot) && ok;
    std::filesystem::remove_all(data);
    return ok ? 0 : 1;
}
