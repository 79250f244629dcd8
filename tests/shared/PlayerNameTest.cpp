// The one rule for display names that the game and the leaderboard server share.
#include "shared/PlayerName.h"

#include <gtest/gtest.h>

#include <string>

namespace mw::names {
namespace {

// Each table row pairs a text with the fault expected for it, and the parameterised test runs the
// row through CheckName and then, with a tag added, through CheckDisplayText. A separate test
// gives CheckDisplayText whole strings, to cover faults in the tag itself and text with no tag.
struct NameCase {
    const char* name;
    std::string text;
    Fault fault;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class PlayerNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlayerNames, FollowTheRule) {
    EXPECT_EQ(CheckName(GetParam().text), GetParam().fault);
    // The uploaded text with its tag is judged the same way.
    if (GetParam().fault != Fault::Empty) {
        // The last underscore splits off the tag, so "ace_pilot_desktop" still yields the name
        // "ace_pilot". Thirty-two letters plus the tag make 40 bytes and must pass, so the name's
        // limit leaves the tag out.
        EXPECT_EQ(CheckDisplayText(GetParam().text + "_desktop"), GetParam().fault);
    }
}

// Row names become test names, so they must be unique and alphanumeric. Literals such as
// "\xC2\x9B" "31m" are split because a hex escape would swallow the digits after it.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayerNames,
    ::testing::Values(
        NameCase{"Latin", "Ace Pilot", Fault::None},
        NameCase{"WithUnderscore", "ace_pilot", Fault::None},
        NameCase{"Japanese", "\xE3\x81\x82\xE3\x81\x84", Fault::None},
        NameCase{"KoreanWithJoinerInside", "\xED\x95\x9C\xE2\x80\x8D\xEA\xB8\x80", Fault::None},
        NameCase{"ExactlyThirtyTwoBytes", std::string(32, 'n'), Fault::None},
        NameCase{"ThirtyThreeBytes", std::string(33, 'n'), Fault::TooLong},
        NameCase{"Empty", "", Fault::Empty},
        NameCase{"Tab", "a\tb", Fault::Control},
        NameCase{"Delete", "a\x7F", Fault::Control},
        NameCase{"C1Next", "a\xC2\x85", Fault::Control},
        NameCase{"C1Csi", "\xC2\x9B" "31m", Fault::Control},
        NameCase{"Bar", "a|b", Fault::Bar},
        NameCase{"StrayByte", "a\xFF", Fault::BrokenUtf8},
        NameCase{"Overlong", "\xC0\xAF", Fault::BrokenUtf8},
        NameCase{"Surrogate", "\xED\xA0\x80", Fault::BrokenUtf8},
        NameCase{"CutShort", "a\xE3\x81", Fault::BrokenUtf8},
        NameCase{"RightToLeftOverride", "\xE2\x80\xAE" "abc", Fault::DirectionControl},
        NameCase{"PopDirectionalIsolate", "abc\xE2\x81\xA9", Fault::DirectionControl},
        NameCase{"Blanks", "   ", Fault::Invisible},
        NameCase{"PlusSigns", "++", Fault::Invisible},
        NameCase{"ZeroWidthAndFillers", "\xE2\x80\x8B\xE3\x85\xA4\xEF\xBB\xBF", Fault::Invisible},
        NameCase{"IdeographicSpace", "\xE3\x80\x80", Fault::Invisible}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(PlayerNames, TheTagAfterTheLastUnderscoreIsCheckedApart) {
    // The whole text is only 21 bytes, so the tag has a tighter limit than the name's 32.
    EXPECT_EQ(CheckDisplayText("Ace_" + std::string(17, 'd')), Fault::TooLong);
    EXPECT_EQ(CheckDisplayText("Ace_\x01"), Fault::Control);
    EXPECT_EQ(CheckDisplayText("   _desktop"), Fault::Invisible) << "a visible tag hides no empty name";
    // Without an underscore there is no tag, and that is no fault.
    EXPECT_EQ(CheckDisplayText("NoTag"), Fault::None);
}

}  // namespace
}  // namespace mw::names
