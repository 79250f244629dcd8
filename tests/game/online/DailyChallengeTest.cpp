/*
 * Checks the parser of the daily challenge answer, a day and a seed joined by one bar. The first
 * test reads good answers up to both ends of the seed's range, the second takes answers that are
 * each wrong in some way and expects no value for any of them.
 */
#include "game/online/DailyChallenge.h"

#include <gtest/gtest.h>

#include <string>

namespace mw {
namespace {

TEST(DailyChallenge, ReadsTheBoardsDayAndSeed) {
    const std::optional<DailySeed> today = daily::ParseSeedAnswer("2027-01-03|18446744073709551615");
    ASSERT_TRUE(today);
    EXPECT_EQ(today->day, "2027-01-03");
    // This is 2^64 - 1, the largest seed that fits; one more is refused in the table below.
    EXPECT_EQ(today->seed, 18446744073709551615ull);
    EXPECT_EQ(daily::ParseSeedAnswer("2027-12-31|0")->seed, 0u);
}

TEST(DailyChallenge, RefusesAnyOtherAnswer) {
    const struct {
        const char* name;
        // A std::string with an explicit length of 14, so that the row with the zero byte is not
        // cut there.
        std::string text;
    } odd[] = {
        {"empty", ""},
        {"no seed", "2027-01-03|"},
        {"no bar", "2027-01-03 42"},
        {"seed over 64 bits", "2027-01-03|18446744073709551616"},
        {"a sign", "2027-01-03|-1"},
        {"leading zero", "2027-01-03|042"},
        {"a newline after", "2027-01-03|42\n"},
        {"a second field", "2027-01-03|42|7"},
        {"month 13", "2027-13-03|42"},
        {"day 0", "2027-01-00|42"},
        {"short year", "27-01-03|42"},
        {"letters in the day", "2027-0a-03|42"},
        {"an error page", "<html>Not Found</html>"},
        {"a zero byte", std::string("2027-01-03|4\0" "2", 14)},
        {"too long", "2027-01-03|" + std::string(100, '1')},
    };
    for (const auto& o : odd) EXPECT_FALSE(daily::ParseSeedAnswer(o.text)) << o.name;
}

}  // namespace
}  // namespace mw
