// The sound clips in the asset folder (name.wav), found by name.
//
// Contract: names are looked up in the folder as it is when asked; a missing clip logs once per
// name and plays as silence. Paths it returns are plain strings owned by the caller.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mw {

class AudioClips {
public:
    // The clip's file; a missing clip logs once and gives nothing (it plays as silence).
    static std::optional<std::string> Path(const std::string& clip);
    static bool Exists(const std::string& clip);
    // Names of every clip in the folder, sorted.
    static std::vector<std::string> Names();

    // The folder read (default: the asset folder's sounds); changing it forgets what was logged.
    static void SetFolder(std::string folder);
    static const std::string& folder();

    // Clips may have been added to the folder (a page fetches its music after the first frame):
    // clips found missing are looked for again, and loops waiting for them start.
    static void FilesArrived();
    // Counts FilesArrived calls, so holders of a missing clip know when to look again.
    static unsigned generation();
};

}  // namespace mw
