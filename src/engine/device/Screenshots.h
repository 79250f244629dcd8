// Pictures of the screen the player asked for (F12 in the window): where the last one went, so
// the game can say so. The window backend writes these; nothing else does.
//
// Contract: main thread only; the counters live for the process (Runtime::ResetAll does not clear
// them). `lastPath` is a copy the reader may keep; it names a file the player owns, which the game
// never deletes.
#pragma once

#include <cstdint>
#include <string>

namespace mw {

struct Screenshots {
    static inline uint64_t taken = 0;  // pictures asked for since the start, saved or not
    static inline std::string lastPath;  // the last picture's file; empty when it could not be saved
    // The name of a picture taken now, in the data folder's "screenshots" folder.
    static constexpr const char* kFolder = "screenshots";
};

}  // namespace mw
