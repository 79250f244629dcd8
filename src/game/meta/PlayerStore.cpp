// The player's progress and settings for the whole app.
#include "game/meta/PlayerStore.h"

#include <algorithm>
#include <optional>

#include "engine/Log.h"
#include "engine/OnceFlag.h"
#include "game/meta/SaveData.h"

namespace mw {

namespace {

// One slot for the life of the process: a new opening rebuilds the store in place.
std::optional<PlayerStore>& Slot() {
    static std::optional<PlayerStore> slot;
    // The static initialiser runs on the first call only, so the reset hook is registered once
    // however often Slot is used.
    static const bool closesOnReset = [] {
        RunMemory::OnReset([] { slot.reset(); });
        return true;
    }();
    (void)closesOnReset;
    return slot;
}

}  // namespace

PlayerStore* PlayerStore::Current() {
    auto& slot = Slot();
    return slot ? &*slot : nullptr;
}

// emplace destroys the earlier store, unsaved values included, before building the new one in the
// same storage.
PlayerStore& PlayerStore::Open() { return Slot().emplace(); }

PlayerStore& PlayerStore::Ensure() {
    PlayerStore* store = Current();
    return store ? *store : Open();
}

PlayerStore& PlayerStore::Reload() {
    PlayerStore* store = Current();
    if (store && (store->progressUnsaved || store->settingsUnsaved)) {
        Log::Write("PlayerStore: this run's records could not all be saved; the menu keeps them instead of reading older files");
        return *store;
    }
    return Open();
}

void PlayerStore::Close() { Slot().reset(); }

bool PlayerStore::ClassUpCheck() {
    if (progress.tier >= kTopTier) return false;
    const auto t = static_cast<size_t>(std::max<int32_t>(progress.tier, 0));
    // All three must hold, each at its threshold or above: tier 0 with level 5 and bests of 500
    // and 100 becomes tier 1. One call raises the tier by one at most, so a player who also meets
    // the next thresholds waits for another call.
    if (progress.level < levelCondition[t] || progress.originalScores[0] < omCondition[t] ||
        progress.speedScores[0] < smCondition[t])
        return false;
    progress.tier = static_cast<int32_t>(t) + 1;
    SaveData::SaveProgress();
    return true;
}

}  // namespace mw
