// Splitting rules of the localisation table reader, on small tables written out in each test.
#include "game/localisation/CSVLoader.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

namespace mw {
namespace {

constexpr const char* kHeader = "\"key\", \"en\", \"jp\", \"kr\"\n";

TEST(CSVLoader, QuotedCommaStaysInsideItsText) {
    CSVLoader loader(std::string(kHeader) + "\"hello\", \"Hello, pilot\", \"こんにちは、パイロット\", \"안녕, 파일럿\"\n");
    EXPECT_EQ(loader.GetDictionaryValues("en").at("hello"), "Hello, pilot");
    EXPECT_EQ(loader.GetDictionaryValues("jp").at("hello"), "こんにちは、パイロット");
    EXPECT_EQ(loader.GetDictionaryValues("kr").at("hello"), "안녕, 파일럿");
}

TEST(CSVLoader, SplitsExactlyWhereTheCommaPatternMatches) {
    // The one-pass scan must agree with the pattern that defines the rule: a comma followed by pairs of
    // quotes and then no quote.
    const std::regex pattern(",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))");
    std::mt19937 rng(7);
    const char alphabet[] = {'a', ',', '"', ' '};
    std::vector<std::string_view> fields;
    for (int trial = 0; trial < 2000; ++trial) {
        std::string row(rng() % 12, 'a');
        for (char& c : row) c = alphabet[rng() % 4];

        std::vector<std::string> expected;
        size_t start = 0;
        for (auto m = std::sregex_iterator(row.begin(), row.end(), pattern); m != std::sregex_iterator(); ++m) {
            expected.push_back(row.substr(start, static_cast<size_t>(m->position()) - start));
            start = static_cast<size_t>(m->position()) + 1;
        }
        expected.push_back(row.substr(start));

        CSVLoader::SplitFields(row, fields);
        EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), expected) << "row: " << row;
    }
}

TEST(CSVLoader, UnquotedCommaSplitsAndFieldsAreTrimmed) {
    // Leading spaces and quotes go, trailing quotes go, inner spaces and a trailing space stay.
    CSVLoader loader(std::string(kHeader) + "a,  \"\"one two \"\",x,y\n");
    EXPECT_EQ(loader.GetDictionaryValues("en").at("a"), "one two ");
}

TEST(CSVLoader, RowWithKeyAndEnglishOnlyGivesEnglishEntryOnly) {
    CSVLoader loader(std::string(kHeader) + "\"only\", \"Only English\"\n");
    EXPECT_EQ(loader.GetDictionaryValues("en").at("only"), "Only English");
    EXPECT_FALSE(loader.GetDictionaryValues("jp").contains("only"));
    EXPECT_FALSE(loader.GetDictionaryValues("kr").contains("only"));
}

TEST(CSVLoader, FirstOccurrenceOfAKeyWins) {
    CSVLoader loader(std::string(kHeader) + "\"k\", \"first\", \"一\", \"일\"\n\"k\", \"second\", \"二\", \"이\"\n");
    EXPECT_EQ(loader.GetDictionaryValues("en").at("k"), "first");
    EXPECT_EQ(loader.GetDictionaryValues("kr").at("k"), "일");
}

TEST(CSVLoader, CrlfLineEndsReadAsLineFeeds) {
    // Saved by an editor with CRLF line ends, the last column must not keep a CR (or its quote).
    CSVLoader crlf("\"key\", \"en\", \"jp\", \"kr\"\r\n\"k\", \"Hi\", \"やあ\", \"안녕\"\r\n\"j\", \"A\", \"B\", \"C\"");
    EXPECT_EQ(crlf.GetDictionaryValues("en").at("k"), "Hi");
    EXPECT_EQ(crlf.GetDictionaryValues("kr").at("k"), "안녕");
    EXPECT_EQ(crlf.GetDictionaryValues("kr").at("j"), "C");
    // A CR inside a text, not before a line end, is kept.
    CSVLoader inner(std::string(kHeader) + "\"k\", \"a\rb\", \"x\", \"y\"\n");
    EXPECT_EQ(inner.GetDictionaryValues("en").at("k"), "a\rb");
}

TEST(CSVLoader, ColumnIsTheFirstHeaderCellContainingTheCode) {
    // The header is split at quote-comma-space-quote only; codes may sit inside longer names.
    CSVLoader loader("\"key\", \"Korean (kr)\", \"English (en)\"\n\"k\", \"한국어\", \"English\"\n");
    EXPECT_EQ(loader.GetDictionaryValues("en").at("k"), "English");
    EXPECT_EQ(loader.GetDictionaryValues("kr").at("k"), "한국어");
}

TEST(CSVLoader, MissingColumnLogsOnceAndGivesNoTexts) {
    LogCapture log;
    CSVLoader loader("\"key\", \"en\"\n\"k\", \"Hi\"\n");
    EXPECT_TRUE(loader.GetDictionaryValues("jp").empty());
    EXPECT_EQ(log.Count("no column for \"jp\""), 1);
    EXPECT_EQ(loader.GetDictionaryValues("en").at("k"), "Hi");
}

TEST(CSVLoader, MissingTableLogsOnceAndGivesNoTexts) {
    LogCapture log;
    CSVLoader::SetTextSource([](std::string_view) { return std::optional<std::string>(); });
    CSVLoader loader;
    loader.LoadCSV();
    CSVLoader::SetTextSource({});
    EXPECT_TRUE(loader.GetDictionaryValues("en").empty());
    EXPECT_TRUE(loader.GetDictionaryValues("kr").empty());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("\"Localization\" not found"));
}

TEST(CSVLoader, OddRowsNeitherCrashNorInventEntries) {
    LogCapture log;
    CSVLoader empty("");
    EXPECT_TRUE(empty.GetDictionaryValues("en").empty());

    // A stray quote puts the comma before it "inside quotes": the row is one field and is skipped,
    // and so is the empty row.
    CSVLoader stray(std::string(kHeader) + "bad, broken text\"\n\n\"ok\", \"Fine\"\n");
    const auto en = stray.GetDictionaryValues("en");
    EXPECT_EQ(en.size(), 1u);
    EXPECT_EQ(en.at("ok"), "Fine");
}

TEST(CSVLoader, LongRowsParseWithoutRecursion) {
    // 200 kB of text full of quoted commas, and a row of 100,000 unquoted fields.
    std::string quoted(200'000, 'a');
    for (size_t i = 0; i < quoted.size(); i += 4) quoted[i] = ',';
    std::string manyFields = "\"wide\"";
    for (int i = 0; i < 100'000; ++i) manyFields += ",f";

    CSVLoader loader(std::string(kHeader) + "\"long\", \"" + quoted + "\", \"j\", \"k\"\n" + manyFields + "\n");
    const auto en = loader.GetDictionaryValues("en");

    EXPECT_EQ(en.at("long"), quoted);
    EXPECT_EQ(en.at("wide"), "f");
}

}  // namespace
}  // namespace mw
