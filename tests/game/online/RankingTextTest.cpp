// Reading a ranking answer and the shown form of a name.
#include <gtest/gtest.h>

#include "game/online/OnlineLeaderboard.h"

namespace mw {
namespace {

// Of the ten lines four are kept: a, f, g and h. A line needs at least four fields, with a plain
// whole number that fits 32 bits as its score (2147483648 is one too many) and a number as its
// tier. A tier outside 0 to 6 does not cost the row, it only becomes 0, and an empty name is kept
// as well.
TEST(RankingText, KeepsWellFormedLinesInOrderAndSkipsTheRest) {
    auto list = OnlineLeaderboard::FormatHighscores(
        "a|1500|9|Ace+Pilot_desktop|more|fields\r\n"
        "\n"
        "three|fields|only\n"
        "b|12x|1|bad score\n"
        "c|5|one|bad tier\n"
        "d|2147483648|1|score above 32 bits\n"
        "e|+5|1|signed score\n"
        "f|-3|-1|negative\n"
        "g|0|6|\n"
        "h|7|2|last line without a line feed");
    // An assertion that stops the test, since the checks below index up to list[3].
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].username, "Ace+Pilot_desktop");
    EXPECT_EQ(list[0].score, 1500);
    EXPECT_EQ(list[0].tier, 0) << "a tier above 6 shows tier 0";
    EXPECT_EQ(list[1].score, -3);
    EXPECT_EQ(list[1].tier, 0) << "so does a negative one";
    EXPECT_EQ(list[2].tier, 6);
    EXPECT_EQ(list[2].username, "");
    EXPECT_EQ(list[3].username, "last line without a line feed");
    EXPECT_TRUE(OnlineLeaderboard::FormatHighscores("").empty());
    EXPECT_TRUE(OnlineLeaderboard::FormatHighscores("\n\n\r\n").empty());
}

// A sixth field of any other form leaves replayId empty but keeps the row, so a bad id costs a
// player the replay and not the place in the ranking. The strict form matters because the id is
// later put into a download address.
TEST(RankingText, ASixthFieldOfThirtyTwoLowerHexDigitsNamesTheBoardsReplay) {
    const std::string id = "0123456789abcdef0123456789abcdef";
    const struct {
        const char* what;
        std::string line;
        std::string replayId;
    } cases[] = {
        {"kept replay", "a|9|1|A_desktop|1700000000|" + id, id},
        {"none kept", "a|9|1|A_desktop|1700000000|", ""},
        {"a plain board's five fields", "a|9|1|A_desktop|1700000000", ""},
        {"one digit short", "a|9|1|A_desktop|1|" + id.substr(1), ""},
        {"upper-case", "a|9|1|A_desktop|1|0123456789ABCDEF0123456789ABCDEF", ""},
        {"a path", "a|9|1|A_desktop|1|../../../../etc/passwd/aaaaaaaaaa", ""},
        {"more fields after it", "a|9|1|A_desktop|1|" + id + "|x", id},
    };
    for (const auto& c : cases) {
        auto list = OnlineLeaderboard::FormatHighscores(c.line);
        ASSERT_EQ(list.size(), 1u) << c.what;
        EXPECT_EQ(list[0].replayId, c.replayId) << c.what;
        EXPECT_EQ(list[0].username, "A_desktop") << c.what;
    }
}

// Each byte that is not part of valid UTF-8 becomes its own question mark, as do control
// characters. A name wider than 24 columns is cut there and gets an ellipsis (E2 80 A6) after it.
TEST(RankingText, ShowsPlusAsSpaceAndCutsLongNamesToFit) {
    EXPECT_EQ(OnlineLeaderboard::DisplayName("Ace+Pilot_desktop"), "Ace Pilot_desktop");
    EXPECT_EQ(OnlineLeaderboard::DisplayName("<b>x</b>"), "<b>x</b>") << "shown as plain text";
    EXPECT_EQ(OnlineLeaderboard::DisplayName("a\x01" "b"), "a?b");
    // Broken UTF-8 cannot smuggle a control character in behind a lead byte.
    EXPECT_EQ(OnlineLeaderboard::DisplayName("a\xC3\x01" "b"), "a??b");
    // A stray continuation byte gives one mark, and a three-byte character cut off after two bytes
    // gives two.
    EXPECT_EQ(OnlineLeaderboard::DisplayName("\x80x\xE3\x81"), "?x??");
    EXPECT_EQ(OnlineLeaderboard::DisplayName(std::string(30, 'n')), std::string(24, 'n') + "\xE2\x80\xA6");
    // Wide characters take two columns: twelve of them fill a row.
    std::string kana;
    // Fourteen characters of two columns make 28, over the limit of 24, so twelve remain before
    // the ellipsis.
    for (int i = 0; i < 14; ++i) kana += "\xE3\x81\x82";
    std::string twelve;
    for (int i = 0; i < 12; ++i) twelve += "\xE3\x81\x82";
    EXPECT_EQ(OnlineLeaderboard::DisplayName(kana), twelve + "\xE2\x80\xA6");
}

// The name as the board stores it, and the text its row must show.
struct ShownName {
    const char* name;
    std::string username;
    std::string shown;
};

void PrintTo(const ShownName& c, std::ostream* os) { *os << c.name; }

class RankingNames : public ::testing::TestWithParam<ShownName> {};

// Every name is legible in its row, whatever another client managed to store.
TEST_P(RankingNames, ShowLegibly) { EXPECT_EQ(OnlineLeaderboard::DisplayName(GetParam().username), GetParam().shown); }

// Control, direction-override and isolate characters are replaced one for one. A name with nothing
// visible in it, whether empty, zero-width or all blanks, comes out as a single "?" so that its
// row does not look nameless. KoreanWithSpace shows that ordinary wide letters pass through
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, RankingNames,
    ::testing::Values(
        ShownName{"C1Control", "a\xC2\x85" "b", "a?b"},
        ShownName{"Override", "\xE2\x80\xAE" "abc", "?abc"},
        ShownName{"Isolate", "ab\xE2\x81\xA7" "c", "ab?c"},
        ShownName{"OnlyZeroWidth", "\xE2\x80\x8B\xE2\x80\x8D", "?"},
        ShownName{"OnlyBlanks", "++\xE3\x80\x80", "?"},
        ShownName{"Empty", "", "?"},
        ShownName{"KoreanWithSpace", "\xED\x95\x9C+A", "\xED\x95\x9C A"}),
    [](const ::testing::TestParamInfo<ShownName>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mw
