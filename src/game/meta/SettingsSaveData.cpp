// Keeps the settings file and the app's PlayerStore in step: loads it on creation, saves on request.
#include "game/meta/SettingsSaveData.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "game/localisation/Language.h"
#include "engine/device/Storage.h"
#include "game/meta/MainMenu.h"
#include "game/meta/PlayerStore.h"
#include "game/meta/ExtraSettings.h"
#include "game/meta/SaveFile.h"
#include "game/meta/NameSetting.h"
#include "game/meta/SettingsSaveClass.h"

namespace mw {

namespace {

// Returns the first-launch settings whether or not the write succeeds, so Load can still apply
// them; only the log line depends on the write.
SettingsSaveClass WriteFirst() {
    SettingsSaveClass first = SettingsSaveClass::FirstLaunch(SystemLanguage());
    if (SaveFile::Write(SettingsSaveData::kFileName, SettingsSaveClass::Encode(first)))
        Log::Write("*** First Settings Save ***");
    return first;
}

// The companion file: missing or unreadable means defaults.
ExtraSettings ReadExtras() {
    std::vector<uint8_t> bytes;
    switch (SaveFile::Read(ExtraSettings::kFileName, bytes)) {
        case SaveFile::State::Missing:
            return {};
        case SaveFile::State::Unreadable:
            Log::Write("settingsextra.txt cannot be read: its settings keep their defaults");
            return {};
        case SaveFile::State::Read:
            break;
    }
    return ExtraSettings::Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

void SettingsSaveData::Awake() {
    // The newcomer replaces the older manager. One on the same object is left alone, since
    // destroying that object would take this component with it.
    if (sd && sd != this && &sd->object() != &object()) sd->object().Destroy();
    sd = this;
    if (!object().transform.parent()) object().DontDestroyOnLoad();
    // Has to come before Load, which applies no settings when the file is missing: on a first
    // launch this new file is what brings the defaults into the store.
    if (!Storage::DataDir().empty() && !Storage::Exists(kFileName)) FirstSave();
    Load();
}

void SettingsSaveData::OnDestroy() {
    // A replaced manager may be destroyed after Awake has put its successor in sd; the comparison
    // keeps it from clearing the successor's pointer.
    if (sd == this) sd = nullptr;
}

void SettingsSaveData::FirstSave() { WriteFirst(); }

void SettingsSaveData::Save() {
    if (loading_) return;
    PlayerStore* store = PlayerStore::Current();
    if (!store) {
        Log::Write("SettingsSaveData: no menu store, settings not saved");
        return;
    }
    const bool written = SaveFile::Write(kFileName, SettingsSaveClass::Encode(store->settings));
    if (written) Log::Write("*** Settings S A V E ***");
    const std::string extras = ExtraSettings::Encode(store->extraSettings);
    const bool extrasWritten = SaveFile::Write(
        ExtraSettings::kFileName, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(extras.data()), extras.size()));
    // One failed write marks both as unsaved: with the settings written but the extras refused,
    // the next Load keeps both from memory, and the flag clears only once a Save writes both.
    store->settingsUnsaved = !written || !extrasWritten;
}

void SettingsSaveData::Load() {
    // Settings this run could not write are newer than the files: they stay, and so does the name.
    PlayerStore* current = PlayerStore::Current();
    const bool keep = current && current->settingsUnsaved;
    // The extras are read before the name is worked out, because NameInUse takes them as input;
    // with unsaved settings it uses those in memory.
    if (current && !keep) current->extraSettings = ReadExtras();
    if (current) current->id = NameSetting::NameInUse(current->extraSettings, NameSetting::DeploymentName());
    if (keep) {
        Log::Write("SettingsSaveData: the settings in memory are newer than the file; the file is not loaded");
        return;
    }
    const int32_t systemLanguage = SystemLanguage();
    SettingsSaveClass s = SettingsSaveClass::FirstLaunch(systemLanguage);
    const auto source = SaveFile::Load(
        kFileName, [&](std::span<const uint8_t> b) { return SettingsSaveClass::Decode(b, systemLanguage); }, s);
    // The store keeps its settings here, though its extras and name may already have been
    // refreshed above.
    if (source == SaveFile::Source::Missing) return;
    if (source == SaveFile::Source::Defaults) s = WriteFirst();

    PlayerStore* store = PlayerStore::Current();
    if (!store) {
        Log::Write("SettingsSaveData: no menu store to load into");
        return;
    }
    // Set before the store changes and cleared after the last slider call, since Save returns at
    // once while it is true; left set, it would block later saves too.
    loading_ = true;
    store->settings = s;
    // The menu's sliders follow the loaded volumes, so their handlers run.
    if (MainMenu* menu = MainMenu::instance) {
        menu->SetBgmVolume(s.bgmVolume);
        menu->SetSfxVolume(s.sfxVolume);
    }
    loading_ = false;
    Log::Write("*** Settings L O A D ***");
}

float SettingsSaveData::ReturnSfxVolume() {
    std::vector<uint8_t> bytes;
    // Missing and unreadable both give 0, not the first-launch volume, and unlike Load nothing is
    // moved aside or rewritten.
    if (SaveFile::Read(kFileName, bytes) != SaveFile::State::Read) return 0.f;
    auto decoded = SettingsSaveClass::Decode(bytes, SystemLanguage());
    if (!decoded) {
        Log::Write("settingssavedata.ren cannot be read (" + decoded.reason() + "): effects volume 0");
        return 0.f;
    }
    return decoded.value().sfxVolume;
}

void SettingsSaveData::SaveSettings() {
    if (sd)
        sd->Save();
    else
        Log::Write("SettingsSaveData: no save manager, settings not saved");
}

}  // namespace mw
