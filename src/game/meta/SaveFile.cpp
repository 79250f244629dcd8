// Reading a save file that may be missing or damaged, and moving a damaged one aside for good.
#include "game/meta/SaveFile.h"

#include "engine/Log.h"
#include "engine/device/Storage.h"

#include <string>

namespace mw {

namespace {

std::string_view Bare(std::string_view name) {
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    return name;
}

}  // namespace

SaveFile::State SaveFile::Read(std::string_view name, std::vector<uint8_t>& out) {
    out.clear();
    if (!Storage::Exists(name)) return State::Missing;
    return Storage::ReadFile(name, out) ? State::Read : State::Unreadable;
}

bool SaveFile::MoveAside(std::string_view name, std::string_view why) {
    const std::string bad = std::string(name) + ".bad";
    const bool moved = Storage::Rename(name, bad);
    std::string line = std::string(Bare(name)) + " cannot be read (" + std::string(why) + "): ";
    line += moved ? "moved to " + std::string(Bare(bad)) + ", starting from defaults"
                  : "could not be moved aside, starting from defaults";
    Log::Write(line);
    return moved;
}

}  // namespace mw
