// The player's kept replays: the "replays" folder of the data folder holds the replay of each of
// the three best local scores of every mode that keeps replays, and nothing more.
#include "game/replay/ReplayStore.h"

#include "engine/Log.h"
#include "engine/LogText.h"
#include "engine/device/Storage.h"
#include "game/replay/ReplayFile.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace mw {

namespace {

constexpr std::string_view kExtension = ".replay";

std::string_view ModeWord(ReplayStore::Mode mode) { return ModeOf(mode).word; }

// A record of 0 is an empty place: no game is linked to it.
bool IsRecord(const ReplayStore::Records& r, ReplayStore::Mode mode, int32_t score) {
    const auto& s = r.of(mode);
    return score > 0 && std::find(s.begin(), s.end(), score) != s.end();
}

std::string InFolder(std::string_view name) {
    return std::string(ReplayStore::kFolder) + "/" + std::string(name);
}

// Digits only, no sign, no leading zero (so each number has exactly one name).
template <typename T>
std::optional<T> Number(std::string_view text) {
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    T value{};
    // Text too large for T is refused by from_chars with an error code, so "2147483648" is no
    // int32_t score although it is all digits.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Whether bytes are a replay this build plays, of the mode's scene; `why` says what is wrong.
bool Accepts(ReplayStore::Mode mode, std::span<const uint8_t> bytes, std::string& why) {
    ReplayRead read = ReplayFile::Decode(bytes);
    if (!read.file) {
        why = "refused (" + read.error + ")";
        return false;
    }
    const int32_t scene = ModeOf(mode).scene;
    if (read.file->scene != scene) {
        why = "of scene " + std::to_string(read.file->scene) + ", not of its mode's scene " + std::to_string(scene);
        return false;
    }
    return true;
}

// Whether a stored file reads whole as a replay of its mode.
bool ReadsWhole(const ReplayStore::Entry& e, std::string& why) {
    std::vector<uint8_t> bytes;
    if (!Storage::ReadFile(InFolder(e.name), bytes, ReplayFile::kMaxFileBytes)) {
        why = "cannot be read";
        return false;
    }
    return Accepts(e.mode, bytes, why);
}

// Whether a stored file can be offered for watching, judged by its header; `budget` is what is
// left of the scan's bytes and pays for the bytes read.
bool Readable(const ReplayStore::Entry& e, size_t& budget, std::string& why) {
    std::vector<uint8_t> head;
    uint64_t size = 0;
    if (!Storage::ReadHead(InFolder(e.name), head, std::min(budget, ReplayFile::kHeaderBytes), size)) {
        why = "cannot be read";
        return false;
    }
    budget -= head.size();
    ReplayHeaderRead read = ReplayFile::DecodeHeader(head, size);
    if (!read.header) {
        why = "refused (" + read.error + ")";
        return false;
    }
    const int32_t scene = ModeOf(e.mode).scene;
    if (read.header->scene != scene) {
        why = "of scene " + std::to_string(read.header->scene) + ", not of its mode's scene " + std::to_string(scene);
        return false;
    }
    return true;
}

// Names come from the folder and may hold any characters, so they are escaped before they reach a
// log line.
std::string Quoted(std::string_view name) { return "\"" + LogEscaped(name) + "\""; }

}  // namespace

// Original, 1200 and 7 give "original-1200-7.replay". Parse must read back exactly what this
// builds, so the two change together.
std::string ReplayStore::NameOf(Mode mode, int32_t score, uint64_t serial) {
    return std::string(ModeWord(mode)) + "-" + std::to_string(score) + "-" + std::to_string(serial) +
           std::string(kExtension);
}

std::optional<ReplayStore::Entry> ReplayStore::Parse(std::string_view name) {
    if (name.size() <= kExtension.size() || !name.ends_with(kExtension)) return std::nullopt;
    std::string_view stem = name.substr(0, name.size() - kExtension.size());
    const size_t a = stem.find('-');
    const size_t b = stem.rfind('-');
    if (a == std::string_view::npos || a == b) return std::nullopt;
    Entry e;
    const GameModeEntry* mode = ModeOfWord(stem.substr(0, a));
    if (!mode || !mode->keepsReplays) return std::nullopt;
    e.mode = mode->mode;
    std::optional<int32_t> score = Number<int32_t>(stem.substr(a + 1, b - a - 1));
    std::optional<uint64_t> serial = Number<uint64_t>(stem.substr(b + 1));
    if (!score || !serial || *serial == 0) return std::nullopt;
    e.score = *score;
    e.serial = *serial;
    e.name = std::string(name);
    return e;
}

std::vector<ReplayStore::Scanned> ReplayStore::Scan() {
    std::vector<Scanned> found;
    bool more = false;
    const std::vector<std::string> names = Storage::ListFolder(kFolder, kMaxScanEntries, more);
    if (more)
        Log::Write("ReplayStore: the replays folder holds more than " + std::to_string(kMaxScanEntries) +
                   " entries; only the first " + std::to_string(kMaxScanEntries) + " are looked at");
    size_t budget = kMaxScanBytes, unread = 0;
    for (const std::string& name : names) {
        std::optional<Entry> e = Parse(name);
        if (!e) {
            Log::Write("ReplayStore: " + Quoted(name) + " in the replays folder is not a replay's name; left alone");
            continue;
        }
        // Past the byte budget a replay is neither offered nor removed.
        if (budget == 0) {
            ++unread;
            continue;
        }
        std::string why;
        const bool readable = Readable(*e, budget, why);
        if (!readable) Log::Write("ReplayStore: replay " + Quoted(name) + " " + why + "; not offered");
        found.push_back({std::move(*e), readable});
    }
    if (unread > 0)
        Log::Write("ReplayStore: " + std::to_string(unread) + " replay(s) past the scan's " + std::to_string(kMaxScanBytes) +
                   " bytes are not read; left alone and not offered");
    std::sort(found.begin(), found.end(),
              [](const Scanned& x, const Scanned& y) { return x.entry.serial < y.entry.serial; });
    return found;
}

ReplayStore::Records ReplayStore::RecordsOf(const SaveClass& progress) {
    Records r;
    for (const GameModeEntry& m : GameModes())
        if (m.records) r.of(m.mode) = progress.*m.records;
    return r;
}

std::vector<ReplayStore::Entry> ReplayStore::List() {
    std::vector<Entry> entries;
    for (Scanned& s : Scan())
        if (s.readable) entries.push_back(std::move(s.entry));
    return entries;
}

std::optional<std::string> ReplayStore::Find(Mode mode, int32_t score) {
    // Testing the score first spares an empty place the reading of the whole folder.
    return score > 0 ? Find(List(), mode, score) : std::nullopt;
}

std::optional<std::string> ReplayStore::Find(const std::vector<Entry>& listed, Mode mode, int32_t score) {
    if (score <= 0) return std::nullopt;
    // With equal scores the first match has the lowest serial, which is also the one Prune keeps.
    for (const Entry& e : listed)
        if (e.mode == mode && e.score == score) return Storage::PathOf(InFolder(e.name));
    return std::nullopt;
}

void ReplayStore::Prune(const Records& records) {
    if (!Storage::WritesBlocked().empty()) return;
    Storage::RemoveStrayTemporaries(kFolder);
    // Oldest first: the first readable replay of a record's score is the one the record links to.
    std::vector<std::pair<Mode, int32_t>> linked;
    for (Scanned& s : Scan()) {
        const Entry& e = s.entry;
        const std::pair<Mode, int32_t> key{e.mode, e.score};
        const bool taken = std::find(linked.begin(), linked.end(), key) != linked.end();
        const bool wanted = s.readable && !taken && IsRecord(records, e.mode, e.score);
        // The listing reads headers only; the replays that stay are read whole once here, so one
        // damaged after its header goes too. At most the records' count of files is read.
        if (wanted) {
            std::string why;
            s.readable = ReadsWhole(e, why);
            if (!s.readable) Log::Write("ReplayStore: replay " + Quoted(e.name) + " " + why);
        }
        if (wanted && s.readable) {
            linked.push_back(key);
            continue;
        }
        if (Storage::Remove(InFolder(e.name)))
            Log::Write("ReplayStore: removed " + Quoted(e.name) +
                       (s.readable ? std::string(", no record links to it") : std::string(", it cannot be read")));
    }
}

std::optional<std::string> ReplayStore::Keep(Mode mode, int32_t score, std::span<const uint8_t> bytes,
                                             const Records& records) {
    std::optional<std::string> kept;
    if (!Storage::WritesBlocked().empty()) {
        Log::Write("ReplayStore: replay not kept: " + Storage::WritesBlocked());
        return kept;
    }
    std::string why;
    if (!Accepts(mode, bytes, why)) {
        Log::Write("ReplayStore: the finished game's replay is " + why + "; not kept");
        return kept;
    }
    const std::vector<Entry> entries = List();
    // A listed replay is judged by its header; a tie is read whole before this game gives way to it.
    const bool tieHasReplay = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
        std::string why;
        return e.mode == mode && e.score == score && ReadsWhole(e, why);
    });
    // A score that equals a record with a replay leaves that older replay in place.
    if (IsRecord(records, mode, score) && !tieHasReplay && Storage::MakeFolder(kFolder)) {
        uint64_t serial = 0;
        for (const std::string& name : Storage::ListFolder(kFolder))
            if (std::optional<Entry> e = Parse(name)) serial = std::max(serial, e->serial);
        if (serial < std::numeric_limits<uint64_t>::max()) {
            const std::string name = NameOf(mode, score, serial + 1);
            if (Storage::WriteFile(InFolder(name), bytes)) {
                Log::Write("ReplayStore: kept " + name);
                kept = name;
            }
        }
    }
    Prune(records);
    return kept;
}

}  // namespace mw
