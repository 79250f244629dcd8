// The daily challenge: everyone plays the original mode on the seed the daily board gives for the
// UTC day. The menu asks the board for the day's seed; while a daily game is on, every original
// game recorded (Retry included) is played on that seed, until the player is back in the menu.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"

namespace mw {

struct DailySeed {
    std::string day;  // "YYYY-MM-DD", the board's UTC day
    uint64_t seed = 0;
};

namespace daily {
inline constexpr int32_t kBoard = 2;          // the daily board's number in OnlineSettings::BoardOf
inline constexpr size_t kMaxAnswerBytes = 64;  // "YYYY-MM-DD|" and at most 20 digits

// The board's answer "YYYY-MM-DD|SEED", exactly; nothing for anything else.
std::optional<DailySeed> ParseSeedAnswer(std::string_view text);
// Asks the daily board of the settings in use for the day's seed; null without such a board.
std::unique_ptr<HttpRequest> StartSeedRequest(double timeoutSeconds);

// The daily game being played, if any.
std::optional<DailySeed>& Active();
}  // namespace daily

}  // namespace mw
