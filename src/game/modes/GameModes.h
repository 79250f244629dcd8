// The table of game modes: which scenes are games, and for each what the rest of the app needs to
// know about it (its manager, where its records and replays go, its ranking board, what Retry loads,
// what its score is worth). Replays, the replay store, the menu, the result panels, the pause panel,
// the bot and --help read it; a new mode or variant is an entry here and a builder in
// src/scenes/Scenes.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/meta/SaveClass.h"

namespace mw {

class GameManagerBase;

// The modes the code names; a mode added later is reached through the table.
enum class GameMode : int32_t { Original = 0, Speed = 1, Tutorial = 2 };

struct GameModeEntry {
    GameMode mode;                 // its place in the table
    std::string_view word;         // one lower-case word: --help, logs, replay file names
    int32_t scene;                 // its build index
    std::string_view sceneName;    // the scene's registered name
    std::string_view nameKey;      // localisation key of its name
    GameManagerBase* (*manager)();  // its live game manager, or null
    // Its best three scores in the progress file; null when its games set no record.
    std::array<int32_t, SaveClass::kScoreSlots> SaveClass::*records;
    bool keepsReplays;             // the replays of its best games are kept and can be watched
    int32_t rankingBoard;          // the online board its best score goes to; -1 for none
    int32_t retryScene;            // what Retry (results and pause panel) loads
    // The player experience a final score is worth on its result panel.
    int32_t (*experience)(int32_t score);
};

namespace modes {
int32_t OriginalExperience(int32_t score);
int32_t SpeedExperience(int32_t score);
int32_t NoExperience(int32_t score);  // a mode without a result panel
GameManagerBase* OriginalManager();
GameManagerBase* SpeedManager();
GameManagerBase* TutorialManager();
}  // namespace modes

inline constexpr int32_t kMenuSceneIndex = 0;
inline constexpr int32_t kDemoSceneIndex = 4;  // the engine demo, no game
inline constexpr int32_t kNoBoard = -1;

inline constexpr std::array kGameModes{
    GameModeEntry{GameMode::Original, "original", 1, "GameScene", "menu_mode_original", &modes::OriginalManager,
                  &SaveClass::originalScores, true, 0, 1, &modes::OriginalExperience},
    GameModeEntry{GameMode::Speed, "speed", 2, "SpeedScene", "menu_mode_speed", &modes::SpeedManager,
                  &SaveClass::speedScores, true, 1, 2, &modes::SpeedExperience},
    GameModeEntry{GameMode::Tutorial, "tutorial", 3, "TutorialScene", "menu_mode_tutorial", &modes::TutorialManager,
                  nullptr, false, kNoBoard, 1, &modes::NoExperience},
};

inline constexpr size_t kGameModeCount = kGameModes.size();

constexpr std::span<const GameModeEntry> GameModes() { return kGameModes; }
constexpr const GameModeEntry& ModeOf(GameMode m) { return kGameModes[static_cast<size_t>(m)]; }
// The place in the table of the mode whose scene this is; -1 for the menu, the demo and unknown scenes.
constexpr int32_t ModePlaceOfScene(int32_t scene) {
    for (size_t i = 0; i < kGameModes.size(); ++i)
        if (kGameModes[i].scene == scene) return static_cast<int32_t>(i);
    return -1;
}
constexpr bool IsGameScene(int32_t scene) { return ModePlaceOfScene(scene) >= 0; }
// The mode whose scene this is; null for the menu, the demo and unknown scenes.
inline const GameModeEntry* ModeOfScene(int32_t scene) {
    const int32_t place = ModePlaceOfScene(scene);
    return place >= 0 ? &kGameModes[static_cast<size_t>(place)] : nullptr;
}
// The mode of the scene being played; `fallback` when the active scene is none of the table's
// (a fixture scene of a test).
const GameModeEntry& ModeHere(GameMode fallback);
// The mode whose replays carry this word in their names; null for none.
const GameModeEntry* ModeOfWord(std::string_view word);

namespace mode_table_checks {
constexpr bool OneWord(std::string_view w) {
    if (w.empty()) return false;
    for (char c : w)
        if (c < 'a' || c > 'z') return false;  // replay names split at '-'
    return true;
}
constexpr bool Complete() {
    for (size_t i = 0; i < kGameModes.size(); ++i) {
        const GameModeEntry& e = kGameModes[i];
        if (static_cast<size_t>(e.mode) != i || !OneWord(e.word) || e.sceneName.empty() || e.nameKey.empty()) return false;
        if (e.scene <= kMenuSceneIndex || e.scene == kDemoSceneIndex || !IsGameScene(e.retryScene)) return false;
        // A mode with replays kept links them to its records.
        if (e.keepsReplays && !e.records) return false;
        for (size_t j = 0; j < i; ++j)
            if (kGameModes[j].scene == e.scene || kGameModes[j].word == e.word || kGameModes[j].sceneName == e.sceneName)
                return false;
    }
    return true;
}
}  // namespace mode_table_checks

static_assert(mode_table_checks::Complete(),
              "every mode has its place in table order, a unique one-word name (a-z), a unique scene after "
              "the menu other than the demo's, a Retry scene that is a game and records for kept replays");
static_assert(ModeOf(GameMode::Original).scene == 1 && ModeOf(GameMode::Speed).scene == 2 &&
                  ModeOf(GameMode::Tutorial).scene == 3,
              "the first three modes keep their scene numbers (replay files and --scene name them)");

}  // namespace mw
