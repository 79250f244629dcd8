// Every scene of the build, by index and name, and the settings the command line passes in.
#pragma once

namespace mw {

struct AppSettingsData {
    bool autoplay = false;
};
AppSettingsData& AppSettings();

// Build indexes: 0 menu, 1 original mode, 2 speed mode, 3 tutorial, 4 engine demo.
void RegisterScenes();

}  // namespace mw
