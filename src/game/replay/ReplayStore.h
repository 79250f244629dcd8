// The player's kept replays: the "replays" folder of the data folder holds the replay of each of
// the three best local scores of the original and the speed mode, and nothing more.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class ReplayStore {
public:
    enum class Mode { Original, Speed };

    // The folder inside the data folder.
    static constexpr std::string_view kFolder = "replays";

    // The best three scores of each mode, as the progress file keeps them (best first; 0 is an
    // empty place).
    struct Records {
        std::array<int32_t, 3> original{};
        std::array<int32_t, 3> speed{};
    };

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
    // contents are not a replay, is left out with a log line.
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
