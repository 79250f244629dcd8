// Text resources of the game (the localisation table) read by name from the assets folder.
//
// Contract: main thread. The asset folder is chosen once per run (SetAssetDir or the search); the
// text returned is the caller's copy. An absolute name, a backslash, a NUL or an empty, "." or ".."
// part is refused, and nothing over kMaxBytes is read, so a resource name can never reach outside
// the asset folders.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

// A resource is looked up in the run-time folder if one is set, else in the installed assets
// ("../share/meteorward" from the executable's folder), then in "assets" beside the executable,
// then in the source tree's assets folder the build was made from. Nothing depends on the current
// folder. Each folder is tried with the name as it is, then with ".csv" and ".txt" added, so
// "Localization" finds "Localization.csv".
class Resources {
public:
    // An empty string goes back to the search above.
    static void SetAssetDir(std::string dir);

    // The assets folder the game runs from: the run-time folder if one is set, else the first
    // folder of the search that holds the localisation table (the source tree's as a last resort).
    // Sprites and sounds are read from its "sprites" and "sounds" subfolders.
    static std::string AssetDir();

    // The folders searched, in order.
    static std::vector<std::string> SearchFolders();

    // The whole text, or nothing (logged) when the resource is missing or its name is not safe.
    static std::optional<std::string> LoadText(std::string_view name);

    static constexpr size_t kMaxBytes = 16u << 20;
};

}  // namespace mw
