// Reading a save file that may be missing or damaged, recovering it from its backup, and writing
// it so that neither a damaged file nor the last good one is ever lost.
#include "game/meta/SaveFile.h"

#include "engine/Log.h"
#include "engine/device/Storage.h"
#include "game/replay/ReplaySession.h"

#include <deque>
#include <filesystem>
#include <set>
#include <string>

namespace mw {

namespace {

std::string_view Bare(std::string_view name) {
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    return name;
}

// What this run knows about writing in one data folder; a new folder starts afresh.
struct WriteState {
    std::string dir;
    std::set<std::string, std::less<>> refused;  // damaged files that could not be kept aside
    std::string lastFailure;                     // the last write that failed, until one succeeds
    std::deque<SaveFile::Recovery> recoveries;   // not told to the player yet
};

WriteState& W() {
    static WriteState w;
    const std::string& dir = Storage::DataDir();
    if (w.dir != dir) w = {dir, {}, {}, {}};
    return w;
}

}  // namespace

SaveFile::State SaveFile::Read(std::string_view name, std::vector<uint8_t>& out) {
    out.clear();
    if (!Storage::Exists(name)) return State::Missing;
    return Storage::ReadFile(name, out) ? State::Read : State::Unreadable;
}

std::string SaveFile::BackupOf(std::string_view name) { return std::string(name) + ".bak"; }

SaveFile::Source SaveFile::Recover(std::string_view name, const std::string& why,
                                   const std::vector<uint8_t>* backup) {
    const std::string file(Bare(name));
    std::string line = file + " cannot be read (" + why + "): ";
    const std::optional<std::string> kept = Storage::RenameToFreeName(name, std::string(name) + ".bad");
    if (!kept) {
        W().refused.insert(file);
        line += "it could not be kept under another name, so it is left as it is and not saved this run; ";
        line += backup ? "playing on the values of " + std::string(Bare(BackupOf(name)))
                       : "playing on the defaults";
        Log::Write(line);
        return Source::Unsaved;
    }
    line += "kept as " + std::string(Bare(*kept)) + ", ";
    const std::string where = (std::filesystem::path(Storage::DataDir()) / Bare(*kept)).string();
    if (backup && Storage::WriteFile(name, std::span<const uint8_t>(*backup))) {
        line += "restored from " + std::string(Bare(BackupOf(name)));
        Log::Write(line);
        W().recoveries.push_back({line, "notice_file_restored", where});
        return Source::Backup;
    }
    line += "starting from defaults";
    Log::Write(line);
    W().recoveries.push_back({line, "notice_file_reset", where});
    return Source::Defaults;
}

bool SaveFile::Write(std::string_view name, std::span<const uint8_t> bytes) {
    const std::string file(Bare(name));
    // A watched replay plays with the recording's settings and progress in the store; none of it
    // is the player's to keep.
    if (ReplaySession::watching()) {
        Log::Write("SaveFile: " + file + " not saved while a replay is watched");
        return false;
    }
    if (W().refused.count(file)) {
        Log::Write("SaveFile: " + file + " not saved: its damaged copy could not be kept aside");
        return false;
    }
    if (!Storage::WriteFile(name, bytes, BackupOf(name))) {
        W().lastFailure = file;
        return false;
    }
    W().lastFailure.clear();
    return true;
}

std::string SaveFile::Notice() {
    const std::string& blocked = Storage::WritesBlocked();
    const std::string& dir = Storage::DataDir();
    if (!blocked.empty()) return "Progress cannot be saved: " + blocked;
    if (!W().refused.empty())
        return "Progress cannot be saved: a damaged " + *W().refused.begin() + " in " + dir +
               " could not be kept aside";
    if (!W().lastFailure.empty()) return "Progress could not be saved in " + dir;
    return {};
}

std::optional<SaveFile::Recovery> SaveFile::TakeRecovery() {
    WriteState& w = W();
    if (w.recoveries.empty()) return std::nullopt;
    Recovery r = std::move(w.recoveries.front());
    w.recoveries.pop_front();
    return r;
}

void SaveFile::Reset() {
    WriteState& w = W();
    w.refused.clear();
    w.lastFailure.clear();
    w.recoveries.clear();
}

}  // namespace mw
