// The daily board's days and seeds.
#include "board/Daily.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>
#include <cstdio>

namespace board::daily {

namespace {

using namespace std::chrono;

// Exactly `count` digits from `at`, with no sign or blank allowed. Callers ask for four at most,
// so the value cannot overflow.
std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

int32_t DayOf(int64_t unixSeconds) {
    int64_t day = unixSeconds / kSecondsPerDay;
    // Division rounds toward zero, so second -1 gives day 0 with remainder -1 and is moved to day
    // -1. An exact multiple has remainder 0 and is already right.
    if (unixSeconds % kSecondsPerDay < 0) --day;  // before 1970: still the day it falls in
    return static_cast<int32_t>(day);
}

// SeedOf hashes this text, so changing its form would change the seed of every day.
std::string DayText(int32_t day) {
    const year_month_day date{sys_days{days{day}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<int32_t> ParseDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto y = Digits(text, 0, 4), m = Digits(text, 5, 2), d = Digits(text, 8, 2);
    if (!y || !m || !d) return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
    // The fields may be digits and still name no day, such as 2023-02-29; this has to be refused
    // before the conversion to a day count.
    if (!date.ok()) return std::nullopt;
    return static_cast<int32_t>(sys_days{date}.time_since_epoch().count());
}

std::optional<int64_t> ParseUtcTime(std::string_view text) {
    if (text.size() != 20 || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    auto date = ParseDay(text.substr(0, 10));
    auto h = Digits(text, 11, 2), m = Digits(text, 14, 2), s = Digits(text, 17, 2);
    // A leap second written as 60 is refused.
    if (!date || !h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
    // Widened before multiplying, since 32 bits would overflow for dates from 2038 on.
    // "1970-01-02T01:01:01Z" is day 1 plus 3661 seconds, 90061.
    return int64_t{*date} * kSecondsPerDay + *h * 3600 + *m * 60 + *s;
}

uint64_t SeedOf(std::string_view secret, int32_t day) {
    const std::string message = "daily seed " + DayText(day);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
    uint64_t seed = 0;
    // The first 8 digest bytes, highest first, so the seed is the same whatever the machine's byte
    // order.
    for (int i = 0; i < 8; ++i) seed = (seed << 8) | digest[i];
    return seed;
}

// Today comes first. Yesterday is added while fewer than kLateSeconds of today have passed; at
// exactly that many it is closed.
std::vector<int32_t> OpenDays(int64_t unixSeconds) {
    const int32_t today = DayOf(unixSeconds);
    std::vector<int32_t> open{today};
    if (unixSeconds - int64_t{today} * kSecondsPerDay < kLateSeconds) open.push_back(today - 1);
    return open;
}

}  // namespace board::daily
