// Keeps the progress file and the app's PlayerStore in step: loads it on creation, saves on request.
#include "game/meta/SaveData.h"

#include "engine/Log.h"
#include "engine/LogText.h"
#include "engine/Object.h"
#include "engine/device/Storage.h"
#include "game/meta/PlayerStore.h"
#include "game/meta/SaveClass.h"
#include "game/meta/SaveFile.h"

#include <random>

namespace mw {

void SaveData::Awake() {
    // An older manager goes only when it sits on another object, since destroying a shared object
    // would take this component with it.
    if (sd && sd != this && &sd->object() != &object()) sd->object().Destroy();
    sd = this;
    if (!object().transform.parent()) object().DontDestroyOnLoad();
    Storage::RemoveStrayTemporaries();
    if (Storage::DataDir().empty()) {
        Log::Write("SaveData: " + SaveFile::Notice() + "; playing on the defaults");
    } else if (!Storage::Exists(kFileName)) {
        Log::Write("fail searching savedata.ren");
        // This must come before Load, which treats a missing file as nothing to do and would leave
        // the store as it was.
        FirstSave();
    }
    Load();
}

void SaveData::OnDestroy() {
    // A replaced manager can be destroyed after its successor has taken sd, so only the current
    // one clears it.
    if (sd == this) sd = nullptr;
}

std::string SaveData::MakeID() {
    // Not the game's seeded Random: identifiers must differ between players who use the same seed,
    // and making one must not shift the game's random sequence.
    static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Seeded once and kept between calls, so later identifiers continue the same sequence.
    static std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, kAlphabet.size() - 1);
    std::string id;
    for (int i = 0; i < 32; ++i) id += kAlphabet[pick(engine)];
    return id;
}

// Returns the new progress even when the write failed, so Load can still play on it.
SaveClass SaveData::WriteFirst() {
    SaveClass first = SaveClass::FirstLaunch(MakeID());
    if (SaveFile::Write(kFileName, SaveClass::Encode(first))) Log::Write("*** First Save ***");
    return first;
}

void SaveData::FirstSave() { WriteFirst(); }

void SaveData::Save() {
    PlayerStore* store = PlayerStore::Current();
    if (!store) {
        Log::Write("SaveData: no menu store, progress not saved");
        return;
    }
    if (store->progress.myID.empty()) store->progress.myID = MakeID();
    // A failed write sets the flag, which makes a later Load keep the progress in memory instead
    // of taking the older file.
    store->progressUnsaved = !SaveFile::Write(kFileName, SaveClass::Encode(store->progress));
    if (!store->progressUnsaved) Log::Write("*** S A V E ***");
}

void SaveData::Load() {
    if (const PlayerStore* kept = PlayerStore::Current(); kept && kept->progressUnsaved) {
        Log::Write("SaveData: the progress in memory is newer than the file; the file is not loaded");
        return;
    }
    // The empty identifier matters when a damaged file can be neither moved nor restored: s then
    // stays as set here and gets its identifier below.
    SaveClass s = SaveClass::FirstLaunch({});
    const auto source = SaveFile::Load(kFileName, [](std::span<const uint8_t> b) { return SaveClass::Decode(b); }, s);
    if (source == SaveFile::Source::Missing) return;
    // The damaged file has been moved aside by now, so a new player's file takes its name.
    if (source == SaveFile::Source::Defaults) s = WriteFirst();
    if (s.myID.empty()) s.myID = MakeID();  // written by the next save

    PlayerStore* store = PlayerStore::Current();
    if (!store) {
        Log::Write("SaveData: no menu store to load into");
        return;
    }
    store->progress = s;
    Log::Write("*** L O A D ***");
    Log::Write("my ID: " + LogEscaped(s.myID));
}

void SaveData::SaveProgress() {
    if (sd)
        sd->Save();
    else
        Log::Write("SaveData: no save manager, progress not saved");
}

}  // namespace mw
