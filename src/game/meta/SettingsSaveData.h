// Keeps the settings file and the app's PlayerStore in step: loads it on creation, saves on request.
// The companion file of this app's own settings (ExtraSettings) is loaded and saved with it.
#pragma once

#include <string_view>

#include "engine/Component.h"

namespace mw {

class SettingsSaveData : public Component {
public:
    static constexpr std::string_view kFileName = "/settingssavedata.ren";

    // The live manager, on its own root object that outlives scene loads (as SaveData::sd).
    static inline SettingsSaveData* sd = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Writes first-launch settings with the device's language.
    void FirstSave();
    // Writes the current store's settings over the file, atomically. Ignored while a load is being
    // applied: the sliders' change handlers save, and the file must not get half-applied settings.
    void Save();
    // Applies the file to the current store; when the menu is open its volume sliders are moved
    // too, so their change handlers run. Missing file: nothing; unreadable: moved aside (".bad"),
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
