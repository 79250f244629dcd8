// Line breaking and fitting by the rules of each language, with a stand-in font whose Latin glyphs
// are half a line wide and whose kana, kanji and hangul are a whole line wide (as unifont's are).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextLayout.h"

namespace mw {
namespace {

float Cells(std::string_view s, int pixels) {
    float w = 0;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        w += n == 1 ? 0.5f : 1.f;
        i += n;
    }
    return w * static_cast<float>(pixels);
}

struct BreakCase {
    const char* name;
    const char* text;
    float widthInLines;  // box width in line heights
    std::vector<std::string> lines;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class TextBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(TextBreakTest, LinesFollowTheLanguage) {
    const BreakCase& c = GetParam();
    EXPECT_EQ(TextLayout::Break(c.text, c.widthInLines * 16, 16, Cells), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TextBreakTest,
    ::testing::Values(
        BreakCase{"EnglishAtSpaces", "Main Menu button", 5, {"Main Menu", "button"}},
        BreakCase{"KoreanAtSpacesOnly", "프리미엄 박스 열기", 5, {"프리미엄", "박스 열기"}},
        // 2 wide: "チュ" would leave "ー" to start a line and "チ" alone would leave "ュ" to, so
        // the first line runs over by one.
        BreakCase{"NoSmallKanaOrLongVowelFirst", "チュートリアル", 3, {"チュー", "トリア", "ル"}},
        BreakCase{"NoSmallKanaFirstEvenWhenTight", "チュートリアル", 2, {"チュー", "トリ", "アル"}},
        BreakCase{"KatakanaWordsKeptWhole", "あいうベーシック", 6, {"あいう", "ベーシック"}},
        BreakCase{"NoClosingMarkFirst", "あいう。えお", 3, {"あい", "う。え", "お"}},
        BreakCase{"NoOpeningMarkLast", "あい「うえ」", 3, {"あい", "「う", "え」"}},
        BreakCase{"AWordTooLongIsCut", "Supercalifragilistic", 4, {"Supercal", "ifragili", "stic"}},
        BreakCase{"NewlinesKept", "One\nTwo", 10, {"One", "Two"}},
        // A zero-width space marks the phrases of a Japanese line: it breaks there only, and
        // the marks are not part of the lines.
        BreakCase{"JapaneseBreaksBetweenMarkedPhrases", "惑星を\u200b守りぬきましょう", 8, {"惑星を", "守りぬきましょう"}},
        BreakCase{"UnmarkedJapaneseBreaksAnywhere", "惑星を守りぬきましょう", 8, {"惑星を守りぬきま", "しょう"}},
        BreakCase{"APhraseTooLongIsCutBetweenCharacters", "あいうえおかき\u200bく", 4, {"あいうえ", "おかきく"}}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(TextFitTest, PhraseMarksAreNeverDrawn) {
    EXPECT_EQ(TextLayout::Fit("あ\u200bい", 100, 16, 16, Cells).lines, std::vector<std::string>{"あい"});
    // Three lines of room: the phrases wrap whole at the size asked.
    const TextFit wrapped = TextLayout::Fit("はじめに\u200bビームで\u200b倒しましょう", 96, 50, 16, Cells);
    EXPECT_EQ(wrapped.pixels, 16);
    EXPECT_EQ(wrapped.lines, (std::vector<std::string>{"はじめに", "ビームで", "倒しましょう"}));
    // Two lines: it shrinks until two phrases share a line, rather than cutting one.
    const TextFit shrunk = TextLayout::Fit("はじめに\u200bビームで\u200b倒しましょう", 96, 34, 16, Cells);
    EXPECT_EQ(shrunk.pixels, 12);
    EXPECT_EQ(shrunk.lines, (std::vector<std::string>{"はじめにビームで", "倒しましょう"}));
}

TEST(TextFitTest, OneLineBoxesShrinkAndTallBoxesWrapAtTheSizeAsked) {
    // 24 px asked, one line high, 6 lines wide at 16 px: "ベーシックボックス" (9 wide) shrinks.
    TextFit shrunk = TextLayout::Fit("ベーシックボックス", 96, 28, 24, Cells);
    EXPECT_EQ(shrunk.lines, std::vector<std::string>{"ベーシックボックス"});
    EXPECT_LE(Cells(shrunk.lines[0], shrunk.pixels), 96);
    EXPECT_EQ(shrunk.pixels, 10);

    TextFit kept = TextLayout::Fit("Retry", 200, 28, 24, Cells);
    EXPECT_EQ(kept.pixels, 24);  // not rounded to a whole multiple of 16

    // Two lines high: three lines at 24 px do not fit, two at 22 px do.
    TextFit wrapped = TextLayout::Fit("Beam effect on", 100, 60, 24, Cells);
    EXPECT_EQ(wrapped.pixels, 22);
    EXPECT_EQ(wrapped.lines, (std::vector<std::string>{"Beam", "effect on"}));

    // Two lines high, 9 wide at 16 px: the 10-wide word shrinks onto one line rather than being
    // cut; in a box too narrow for it at any size it is cut at the largest size that holds it.
    TextFit whole = TextLayout::Fit("ベーシックエミッター", 144, 34, 16, Cells);
    EXPECT_EQ(whole.pixels, 14);
    EXPECT_EQ(whole.lines, std::vector<std::string>{"ベーシックエミッター"});
    TextFit cut = TextLayout::Fit("ベーシックエミッター", 40, 34, 16, Cells);
    EXPECT_EQ(cut.pixels, 10);
    EXPECT_EQ(cut.lines, (std::vector<std::string>{"ベーシッ", "クエミッ", "ター"}));
    EXPECT_EQ(TextLayout::Fit("x", 0, 0, 24, Cells).pixels, TextLayout::kMinPixels) << "a box with no room overflows at the floor";
}

}  // namespace
}  // namespace mw
