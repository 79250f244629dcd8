// The player's progress and settings for the whole app, apart from any screen: the two files'
// records, this app's own settings, the ranking name, and the promotion rule that changes them.
//
// One store is current at a time. The first scene that needs one opens it (the menu, or a game
// scene started on its own); it outlives every scene after that, and the save managers load the
// files into it and write it back. Each menu visit starts from a fresh store that the save
// managers fill from the files, so the menu shows what is on disk, unless the files are older
// than the store (a save could not be written): then the store is kept, so nothing is lost. A runtime reset
// (Runtime::ResetAll) closes it, so each test starts without one.
//
// Hold the reference only within a frame's work or for the life of an object the store outlives
// (the menu controller); read Current() again after a scene load.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/meta/ExtraSettings.h"
#include "game/meta/SaveClass.h"
#include "game/meta/SettingsSaveClass.h"

namespace mw {

class PlayerStore {
public:
    static constexpr int32_t kTopTier = SaveClass::kTopTier;
    static constexpr int32_t kTierCount = kTopTier + 1;
    // Promotion from tier t to t + 1 needs all three: the level and the best score of each mode.
    static constexpr std::array<int32_t, kTopTier> levelCondition{5, 10, 15, 30, 50, 70};
    static constexpr std::array<int32_t, kTopTier> omCondition{500, 3000, 8000, 15000, 30000, 50000};
    static constexpr std::array<int32_t, kTopTier> smCondition{100, 300, 800, 1500, 2500, 4500};

    // The progress file's record (level 1, item 0 of each kind owned, until a file is loaded).
    SaveClass progress = SaveClass::FirstLaunch("");
    // The settings file's record; the volumes are 0..1 (1 until a file says otherwise).
    SettingsSaveClass settings{.bgmVolume = 1.f, .sfxVolume = 1.f};
    // This app's settings beyond the record, from the companion file (defaults without one).
    ExtraSettings extraSettings;
    std::string id = "Pilot";    // leaderboard display name
    std::string os = "desktop";  // leaderboard platform tag
    // The last save of a record did not reach its file (no data folder, another copy of the game
    // holds it, a failed write): the file is older than the store. Kept by the save managers.
    bool progressUnsaved = false;
    bool settingsUnsaved = false;

    float BgmVolume() const { return settings.bgmVolume; }
    float SfxVolume() const { return settings.sfxVolume; }
    // The chosen language's stored number (see Language.h).
    int32_t language() const { return settings.language; }

    // Raises the tier by one when the current tier's three thresholds are met, and saves; false
    // at the top or when one is short. A negative tier counts as 0.
    bool ClassUpCheck();

    // The open store, or null before any scene opened one.
    static PlayerStore* Current();
    // A fresh store (first-launch records) becomes the current one, replacing the records of an
    // earlier one. The address stays the same across openings, so a holder of the old one reads
    // the new records rather than freed memory.
    static PlayerStore& Open();
    // The current store, opening one when there is none.
    static PlayerStore& Ensure();
    // The store a menu visit starts from: a fresh one for the save managers to fill from the
    // files, unless the current one holds records its files lack. That one is kept as it is, and
    // the save managers do not load the older files over it.
    static PlayerStore& Reload();
    // No store is current any more.
    static void Close();
};

// Each promotion asks more than the one before; a threshold left out would read 0 and be met at once.
constexpr bool RisesStepByStep(const std::array<int32_t, PlayerStore::kTopTier>& need) {
    for (size_t t = 1; t < need.size(); ++t)
        if (need[t] <= need[t - 1]) return false;
    return need[0] > 0;
}
static_assert(RisesStepByStep(PlayerStore::levelCondition) && RisesStepByStep(PlayerStore::omCondition) &&
                  RisesStepByStep(PlayerStore::smCondition),
              "every promotion has its three thresholds");

}  // namespace mw
