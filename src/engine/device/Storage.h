// The app's persistent data folder: where the progress and settings files live.
//
// Contract: every file of the game goes through here, so no outside name steers a path. A write is
// all or nothing: a reader sees the old file or the new one, never a part, and a killed writer
// leaves at most a temporary that RemoveStrayTemporaries takes away. Paths and reasons returned are
// copies or references that stay good for the run.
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
    // The folder used from now on (the --data-dir flag), for every file. An empty string goes back
    // to the default folders: data in $XDG_DATA_HOME/meteorward (~/.local/share/meteorward),
    // names placed in Config in $XDG_CONFIG_HOME/meteorward (~/.config/meteorward), names placed in
    // State in $XDG_STATE_HOME/meteorward (~/.local/state/meteorward). Without an absolute HOME or
    // XDG path there is no folder and nothing is written (never into the current folder).
    static void SetDataDir(std::string dir);

    enum class Folder { Data, Config, State };
    // From now on the file `name`, and every file whose name begins with it (its backups and
    // damaged copies), lives in `folder`. Set before the first use; names placed nowhere are Data.
    // At the first use of the default folders, such files found in the data folder, where earlier
    // versions kept everything, are moved over once (a copy that already arrived is not repeated,
    // and a file whose new place holds other bytes stays where it is, logged).
    static void PlaceIn(Folder folder, std::string_view name);
    // The full path of one of the folders (created on first use), empty when there is none.
    static std::string FolderPath(Folder folder);
    // The folder, created on first use. Empty when no folder can be made (logged once). On first use
    // the folder is also locked for this process (an advisory lock on its ".lock" file): a second copy
    // of the game on the same folder reads it but never writes (see WritesBlocked).
    static const std::string& DataDir();

    // Why this process must not write to the data folder ("another copy of the game ..." or "no
    // usable data folder ..."), or empty when it may. Resolves the folder first.
    static const std::string& WritesBlocked();
    // Test hook and last resort: stop (or allow again, with an empty reason) every write.
    static void BlockWrites(std::string why);

    // The full path of a name inside the folder, or nothing for a name that is not safe.
    static std::optional<std::string> PathOf(std::string_view name);

    // True when the name is a regular file in the folder.
    static bool Exists(std::string_view name);

    // Reads the whole file. False (and `out` emptied) when it is missing, unreadable or larger
    // than maxBytes.
    static bool ReadFile(std::string_view name, std::vector<uint8_t>& out,
                         size_t maxBytes = kMaxReadBytes);
    // Reads no more than the first maxBytes of a regular file and gives its whole size. False
    // (logged, `out` emptied) when it is missing, not a regular file or unreadable.
    static bool ReadHead(std::string_view name, std::vector<uint8_t>& out, size_t maxBytes, uint64_t& fileSize);

    // Replaces the whole file at once: the bytes go to a temporary of a name no other writer uses, in
    // the same folder, which is flushed to disk and renamed over the old file. With a backup name, the
    // file being replaced is kept under that name first (the backup is replaced, never the other way).
    // On failure the old file is left as it was, the temporary is removed, a line is logged and false
    // is returned; while writes are blocked nothing is written and a line says why.
    static bool WriteFile(std::string_view name, std::span<const uint8_t> bytes,
                          std::string_view backup = {});
    static bool WriteFile(std::string_view name, std::string_view bytes);

    // Renames a file inside the folder, replacing `to` if it exists.
    static bool Rename(std::string_view from, std::string_view to);

    // Renames `from` to the first of `to`, `to.1`, `to.2`, ... that names nothing at all (no file, no
    // folder), never replacing anything. The name used, or nothing (logged) when none could be taken.
    static std::optional<std::string> RenameToFreeName(std::string_view from, std::string_view to);

    // Removes temporaries that a killed writer left behind (only while this process holds the lock),
    // in the folder itself or in one of its subfolders.
    static void RemoveStrayTemporaries();
    static void RemoveStrayTemporaries(std::string_view folder);

    // Makes a subfolder (and its parents) inside the data folder; true when it is there.
    static bool MakeFolder(std::string_view name);
    // The names of the regular files directly in a subfolder, sorted, without the temporaries of
    // writes in progress; empty when there is no such folder.
    static std::vector<std::string> ListFolder(std::string_view name);
    // The same, looking at no more than `maxEntries` entries of the folder (in the order the file
    // system gives them); `more` tells whether entries were left unseen.
    static std::vector<std::string> ListFolder(std::string_view name, size_t maxEntries, bool& more);
    // Removes one file. Refused while writes are blocked; false (logged) when it could not be removed.
    static bool Remove(std::string_view name);

    // Test hook: the next WriteFile fails after writing `bytes` bytes of its temporary, as a full
    // disk would. Applies once.
    static void FailNextWriteAfter(size_t bytes);

    static constexpr size_t kMaxReadBytes = 16u << 20;
};

}  // namespace mw
