// The shared "{0:N0}" number format that the score, coin and best-score texts use.
#include "game/presentation/WidgetHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <ostream>
#include <string>

namespace mw {
namespace {

// Checks the text that FormatN0 gives for floats, one test per table row, and that FormatGrouped
// gives for whole numbers. A row's name becomes part of its test's name, so it must be unique and
// free of spaces.
struct N0Case {
    const char* name;
    float value;
    const char* text;
};
// Eight digits show 1234567 in full; the stream's default of six would print 1.23457e+06.
void PrintTo(const N0Case& c, std::ostream* os) { *os << std::setprecision(8) << c.value << " -> \"" << c.text << '"'; }

class FormatN0Test : public ::testing::TestWithParam<N0Case> {};

// 2.5 and 999.5 are exact as floats, so they are true ties; rounding to even would turn 2.5 into
// 2.
TEST_P(FormatN0Test, GroupsThousandsAndRoundsHalfAwayFromZero) {
    EXPECT_EQ(FormatN0(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, FormatN0Test,
                         ::testing::Values(N0Case{"Zero", 0.f, "0"}, N0Case{"ThreeDigits", 999.f, "999"},
                                           N0Case{"FirstComma", 1000.f, "1,000"},
                                           N0Case{"Millions", 1234567.f, "1,234,567"},
                                           N0Case{"HalfUp", 2.5f, "3"}, N0Case{"HalfDownNegative", -2.5f, "-3"},
                                           N0Case{"NegativeGrouped", -1234.4f, "-1,234"},
                                           N0Case{"RoundsIntoComma", 999.5f, "1,000"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Scores and counts reach the ends of 32 bits, where a float would lose digits.
TEST(FormatGrouped, KeepsEveryDigitOfLargeCounts) {
    EXPECT_EQ(FormatGrouped(2147483647), "2,147,483,647");
    // This is 2^24 + 1, the first whole number a float cannot hold.
    EXPECT_EQ(FormatGrouped(16777217), "16,777,217");
    EXPECT_EQ(FormatGrouped(-2147483648LL), "-2,147,483,648");
    // Its magnitude does not fit in int64_t, so plain negation would overflow.
    EXPECT_EQ(FormatGrouped(INT64_MIN), "-9,223,372,036,854,775,808");
    EXPECT_EQ(FormatGrouped(100000), "100,000");
}

}  // namespace
}  // namespace mw
