// Keeps the progress file and the app's PlayerStore in step: loads it on creation, saves on request.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace mw {

class SaveClass;

class SaveData : public Component {
public:
    static constexpr std::string_view kFileName = "/savedata.ren";

    // The live manager. It sits on its own root object that outlives scene loads, so the game
    // scenes can save; a manager made by a later menu scene replaces it and removes the old object.
    static inline SaveData* sd = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Writes a new player's progress with a new identifier; leaves the store alone.
    void FirstSave();
    // Writes the current store's progress over the file, atomically: a failed write leaves the old file.
    void Save();
    // Copies the file into the current store. Does nothing when the file is missing; a file that cannot
    // be read is moved aside (".bad") and replaced by a new player's progress, which is loaded.
    void Load();
    // A new identifier: 32 lower-case letters and digits.
    static std::string MakeID();

    // Saves through the live manager; without one (a game scene started without the menu) the
    // progress is not saved and a line is logged.
    static void SaveProgress();

private:
    SaveClass WriteFirst();
};

}  // namespace mw
