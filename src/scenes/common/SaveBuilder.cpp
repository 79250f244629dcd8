// Adds the two save managers to the menu scene, each on its own root object that outlives the scene.
#include "scenes/common/SaveBuilder.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/meta/SaveData.h"
#include "game/meta/SettingsSaveData.h"

namespace mw {

SaveManagers BuildSaveManagers() {
    // Separate objects: each new manager removes its predecessor's object, and one object must
    // never be destroyed twice.
    SaveManagers out;
    out.saveData = &CreateObject("SaveData").Add<SaveData>();
    out.settingsSaveData = &CreateObject("SettingsSaveData").Add<SettingsSaveData>();
    return out;
}

}  // namespace mw
