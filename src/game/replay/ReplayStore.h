// The player's kept replays: the "replays" folder of the data folder holds the replay of each of
// the three best local scores of every mode that keeps replays (the table of modes), and nothing more.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/modes/GameModes.h"

namespace mw {

class ReplayStore {
public:
    using Mode = GameMode;

    // The folder inside the data folder.
    static constexpr std::string_view kFolder = "replays";
    static constexpr size_t kMaxScanEntries = 64;
    static constexpr size_t kMaxScanBytes = 64 * 1024;

    // The best three scores of each mode, by its place in the table of modes, as the progress file
    // keeps them (best first; 0 is an empty place; a mode without records keeps zeros).
    struct Records {
        std::array<std::array<int32_t, SaveClass::kScoreSlots>, kGameModeCount> best{};
        std::array<int32_t, SaveClass::kScoreSlots>& of(Mode m) { return best[static_cast<size_t>(m)]; }
        const std::array<int32_t, SaveClass::kScoreSlots>& of(Mode m) const { return best[static_cast<size_t>(m)]; }
    };
    static Records RecordsOf(const SaveClass& progress);

    // One replay file of the folder: "<mode>-<score>-<serial>.replay", the serial one more than the
    // highest in the folder when it was written, so the oldest of equal scores has the lowest.
    struct Entry {
        Mode mode = Mode::Original;
        int32_t score = 0;
        uint64_t serial = 0;
        std::string name;  // the file's name inside the folder
    };

    // Keeps the replay of a finished game with its final score, then removes every replay no
    // record links to (`records` already holds this game's score if it made the best three). The
    // name written, or nothing: not kept, or no longer kept (logged).
    static std::optional<std::string> Keep(Mode mode, int32_t score, std::span<const uint8_t> bytes,
                                           const Records& records);

    // Removes the replays of the folder that no record links to, and the leftovers of writes that
    // did not finish. Files the game did not name are left alone.
    static void Prune(const Records& records);

    // The replay a record of `score` links to: its full path, or nothing. A record of 0 has none.
    static std::optional<std::string> Find(Mode mode, int32_t score);
    // The same from a listing already made.
    static std::optional<std::string> Find(const std::vector<Entry>& listed, Mode mode, int32_t score);

    // The replays of the folder, oldest first; a file with another kind of name, or whose
    // header is not a replay's of its mode, is left out with a log line. Only headers are read, so
    // a damaged frame or CRC is found when the replay is played. The scan looks at no more than
    // kMaxScanEntries entries and reads no more than kMaxScanBytes; what lies past either is left
    // out (and left in place by Prune), with a log line. Three replays a mode are kept, so the caps
    // only bind on a folder filled by something else.
    static std::vector<Entry> List();

    // The name a replay of this mode, score and serial is kept under; and the way back.
    static std::string NameOf(Mode mode, int32_t score, uint64_t serial);
    static std::optional<Entry> Parse(std::string_view name);

private:
    // The folder's files of a replay's name, the readable ones with `readable` set.
    struct Scanned {
        Entry entry;
        bool readable = false;
    };
    static std::vector<Scanned> Scan();
};

}  // namespace mw
