// Keeps the settings file and the menu's live settings in step: loads it on creation, saves on request.
// The companion file of this app's own settings (ExtraSettings) is loaded and saved with it.
#pragma once

#include <string_view>

#include "engine/Component.h"

namespace mw {

class MainMenu;

class SettingsSaveData : public Component {
public:
    static constexpr std::string_view kFileName = "/settingssavedata.ren";

    // The live manager, on its own root object that outlives scene loads (as SaveData::sd).
    static inline SettingsSaveData* sd = nullptr;
    MainMenu* mainMenu = nullptr;  // refreshed from MainMenu::instance on every load and save

    void Awake() override;
    void OnDestroy() override;

    // Writes first-launch settings with the device's language.
    void FirstSave();
    // Writes the menu store's settings over the file, atomically. Ignored while a load is being
    // applied: the sliders' change handlers save, and the file must not get half-applied settings.
    void Save();
    // Applies the file to the menu store: the flags and language first, then the volumes through the
    // sliders so their change handlers run. Missing file: nothing; unreadable: moved aside (".bad"),
    // replaced by first-launch settings, which are applied.
    void Load();
    // The effects volume in the file, without changing anything; 0 when there is no readable file.
    static float ReturnSfxVolume();

    // Saves through the live manager, or logs that nothing was saved.
    static void SaveSettings();

    bool loading() const { return loading_; }

private:
    bool loading_ = false;
};

}  // namespace mw
