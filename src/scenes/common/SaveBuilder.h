// Adds the two save managers to the menu scene, each on its own root object that outlives the scene.
#pragma once

namespace mw {

class SaveData;
class SaveNotice;
class SettingsSaveData;

struct SaveManagers {
    SaveData* saveData = nullptr;
    SettingsSaveData* settingsSaveData = nullptr;
};

// Call after the menu controller is made: on creation the managers load both files into it. The
// first call also builds the notice that tells the player when progress cannot be saved.
SaveManagers BuildSaveManagers();
SaveNotice& BuildSaveNotice();
// The notice of where a screenshot (F12) went; built once, it lives on across scenes.
void BuildScreenshotNotice();
// The first game's hint on holding both weapon ends with a mouse (hidden once seen).
void BuildControlHint();

}  // namespace mw
