// One line of a downloaded world ranking.
#pragma once

#include <cstdint>
#include <string>

namespace mw {

struct Highscore {
    std::string username;  // the display text as uploaded ("+" for spaces)
    int32_t score = 0;
    int32_t tier = 0;      // 0 to 6
    // The id of the replay the board keeps of this score (32 lower-case hex digits): the board
    // played it itself. Empty when it keeps none.
    std::string replayId;
};

}  // namespace mw
