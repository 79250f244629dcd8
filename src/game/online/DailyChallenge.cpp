/*
 * Turns the daily board's short text answer into a day and a seed, builds the request that fetches
 * it, and holds the daily game in progress. Parsing is strict: any deviation gives no seed at all.
 */
#include "game/online/DailyChallenge.h"

#include <limits>

#include "game/online/OnlineSettings.h"

namespace mw::daily {

namespace {
bool Digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
// Expects digits already checked by Digits, and few enough to fit an int.
int ToInt(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}
}  // namespace

std::optional<DailySeed> ParseSeedAnswer(std::string_view text) {
    if (text.size() > kMaxAnswerBytes) return std::nullopt;
    const size_t bar = text.find('|');
    // Also refuses a text without a bar, since npos is not 10.
    if (bar != 10) return std::nullopt;
    const std::string_view day = text.substr(0, 10), seed = text.substr(11);
    if (day[4] != '-' || day[7] != '-' || !Digits(day.substr(0, 4)) || !Digits(day.substr(5, 2)) ||
        !Digits(day.substr(8, 2)))
        return std::nullopt;
    const int month = ToInt(day.substr(5, 2)), dayOfMonth = ToInt(day.substr(8, 2));
    // Only ranges are checked, not month lengths: 2024-02-31 passes.
    if (month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31) return std::nullopt;
    if (!Digits(seed) || seed.size() > 20 || (seed.size() > 1 && seed[0] == '0')) return std::nullopt;
    uint64_t value = 0;
    for (char c : seed) {
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, as 20 digits can exceed 64 bits: after 1844674407370955161 a
        // final 5 gives exactly the maximum, while a 6 is refused.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return DailySeed{std::string(day), value};
}

std::unique_ptr<HttpRequest> StartSeedRequest(double timeoutSeconds) {
    const auto& settings = OnlineSettings::Current();
    if (!settings || !settings->HasDailyBoard()) return nullptr;
    const std::optional<OnlineSettings::Board> board = settings->BoardOf(kBoard);
    if (!board) return nullptr;
    return HttpRequest::Get(board->url + board->readCode + "/seed/", BoardRequestOptions(timeoutSeconds, kMaxAnswerBytes));
}

// One value for the whole program, returned by reference so that callers can set or clear it.
std::optional<DailySeed>& Active() {
    static std::optional<DailySeed> active;
    return active;
}

}  // namespace mw::daily
