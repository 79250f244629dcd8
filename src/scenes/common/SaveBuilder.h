// Adds the two save managers to the menu scene, each on its own root object that outlives the scene.
#pragma once

namespace mw {

class SaveData;
class SettingsSaveData;

struct SaveManagers {
    SaveData* saveData = nullptr;
    SettingsSaveData* settingsSaveData = nullptr;
};

// Call after the menu controller is made: on creation the managers load both files into it.
SaveManagers BuildSaveManagers();

}  // namespace mw
