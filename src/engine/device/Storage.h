// The app's persistent data folder: where the progress and settings files live.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

// Every file name is taken inside the data folder ("/savedata.ren" and "savedata.ren" are the
// same file). Names with "." or ".." parts, empty parts, backslashes or NUL bytes are refused, so
// nothing outside the folder is ever read or written. Main thread only.
class Storage {
public:
    // The folder used from now on (the --data-dir flag). An empty string goes back to the default:
    // $XDG_DATA_HOME/meteorward, else ~/.local/share/meteorward.
    static void SetDataDir(std::string dir);
    // The folder, created on first use. Empty when no folder can be made (logged once).
    static const std::string& DataDir();

    // The full path of a name inside the folder, or nothing for a name that is not safe.
    static std::optional<std::string> PathOf(std::string_view name);

    // True when the name is a regular file in the folder.
    static bool Exists(std::string_view name);

    // Reads the whole file. False (and `out` emptied) when it is missing, unreadable or larger
    // than maxBytes.
    static bool ReadFile(std::string_view name, std::vector<uint8_t>& out,
                         size_t maxBytes = kMaxReadBytes);

    // Replaces the whole file at once: the bytes go to a temporary in the same folder, which is
    // flushed to disk and renamed over the old file. On failure the old file is left as it was,
    // the temporary is removed, a line is logged and false is returned.
    static bool WriteFile(std::string_view name, std::span<const uint8_t> bytes);
    static bool WriteFile(std::string_view name, std::string_view bytes);

    // Renames a file inside the folder, replacing `to` if it exists (moving a damaged save aside).
    static bool Rename(std::string_view from, std::string_view to);

    // Test hook: the next WriteFile fails after writing `bytes` bytes of its temporary, as a full
    // disk would. Applies once.
    static void FailNextWriteAfter(size_t bytes);

    static constexpr size_t kMaxReadBytes = 16u << 20;
};

}  // namespace mw
