// The daily board: one ranking per UTC day, every player of a day on the same seed. The seed of a
// day comes from the board's secret (kept with the board in the store) and the day alone, so every
// server process on one store gives the same seed and none needs to remember it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace board::daily {

// Days are counted from 1970-01-01 (day 0), UTC.
constexpr int64_t kSecondsPerDay = 86400;
// A game begun just before midnight may still be submitted this long after it, on its own day.
constexpr int64_t kLateSeconds = 30 * 60;

int32_t DayOf(int64_t unixSeconds);
// "YYYY-MM-DD".
std::string DayText(int32_t day);
// A day written "YYYY-MM-DD" that is on the calendar; nothing otherwise.
std::optional<int32_t> ParseDay(std::string_view text);
// A UTC time written "YYYY-MM-DDTHH:MM:SSZ", in seconds since 1970; nothing otherwise.
std::optional<int64_t> ParseUtcTime(std::string_view text);

// The day's seed (what the game's --seed takes): an HMAC-SHA256 of the day under the secret.
uint64_t SeedOf(std::string_view secret, int32_t day);

// The days whose seed a replay submitted at `unixSeconds` may be played on: today, and yesterday
// within kLateSeconds after midnight. Today first.
std::vector<int32_t> OpenDays(int64_t unixSeconds);

}  // namespace board::daily
