// Reading a downloaded world ranking: no widgets, so the fuzzers can take it alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/online/Highscore.h"

namespace mw {

// One entry per line that has at least four "|" fields whose score and tier are decimal 32-bit
// integers (other lines are skipped); a tier outside 0 to tierCount - 1 becomes 0. A sixth field
// of 32 lower-case hex digits is the id of the board's kept replay; anything else there is no
// id. Reading stops after `maxEntries` entries.
std::vector<Highscore> ParseRankingText(std::string_view text, int32_t tierCount,
                                        size_t maxEntries = SIZE_MAX);

// The shown form of a display text: "+" back to spaces, control characters, stray bytes and text
// direction controls as "?", cut with an ellipsis to a width that fits its row; a name with
// nothing visible in it shows as "?".
std::string RankingDisplayName(std::string_view username);

}  // namespace mw
