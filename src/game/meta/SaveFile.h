// Reading a save file that may be missing or damaged, and moving a damaged one aside for good.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace mw {

class SaveFile {
public:
    enum class State { Missing, Read, Unreadable };

    // Reads the whole file from the data folder.
    static State Read(std::string_view name, std::vector<uint8_t>& out);

    // Renames the file to its name plus ".bad" (replacing an older one) and logs why, so a file we
    // cannot read is kept for a person to look at and never overwritten by the defaults.
    static bool MoveAside(std::string_view name, std::string_view why);
};

}  // namespace mw
