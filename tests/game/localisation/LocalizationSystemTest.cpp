// Look-ups by language and font, the one-time read of the table, and a missing table or column.
#include "game/localisation/LocalizationSystem.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace mw {
namespace {

class LocalizationSystemTest : public ::testing::Test {
protected:
    // Installs a text source that counts its calls and notes the name asked for. The table is
    // captured by value, so it outlives this call; std::nullopt plays a table that cannot be
    // found.
    void UseTable(std::optional<std::string> table) {
        CSVLoader::SetTextSource([this, table](std::string_view name) {
            ++reads;
            lastName = std::string(name);
            return table;
        });
    }
    // The language and the loaded table are static, so a table left by an earlier test would keep
    // the read count at zero.
    void SetUp() override { LocalizationSystem::Reset(); }
    void TearDown() override {
        // The source holds a pointer to this fixture and is stored statically, so it has to go
        // before the fixture does.
        CSVLoader::SetTextSource({});
        LocalizationSystem::Reset();
    }

    int reads = 0;
    std::string lastName;
};

// The "only_en" row stops after its English cell, so the key is absent from the other two columns.
constexpr const char* kTable =
    "\"key\", \"en\", \"jp\", \"kr\"\n"
    "\"play\", \"Play\", \"プレイ\", \"플레이\"\n"
    "\"only_en\", \"English only\"\n";

TEST_F(LocalizationSystemTest, EachLanguageGivesItsTextAndFont) {
    UseTable(kTable);
    struct Case { Language language; const char* text; int32_t font; };
    // The font index is separate from the language number: Japanese is language 1 with font 3,
    // Korean is language 2 with font 2.
    for (const Case& c : {Case{Language::English, "Play", 0}, Case{Language::Japanese, "プレイ", 3},
                          Case{Language::Korean, "플레이", 2}}) {
        LocalizationSystem::language = c.language;
        const LocalizedText result = LocalizationSystem::GetLocalizedValue("play");
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.fontIndex, c.font);
    }
    EXPECT_EQ(reads, 1) << "the table is read once, not at each language change";
    EXPECT_EQ(lastName, "Localization");
}

TEST_F(LocalizationSystemTest, MissingTextFallsBackToEnglishInTheLanguagesFont) {
    // This row has all its cells but the Korean one is empty, so a present but empty text must
    // fall back just like an absent one. Only the text is English then; the font stays the one of
    // the chosen language.
    UseTable(kTable + std::string("\"blank_kr\", \"Blank\", \"空\", \"\"\n"));
    LocalizationSystem::language = Language::Korean;
    EXPECT_EQ(LocalizationSystem::GetLocalizedValue("only_en").text, "English only") << "short row";
    EXPECT_EQ(LocalizationSystem::GetLocalizedValue("only_en").fontIndex, 2);
    EXPECT_EQ(LocalizationSystem::GetLocalizedValue("blank_kr").text, "Blank") << "empty cell";
    LocalizationSystem::language = Language::Japanese;
    EXPECT_EQ(LocalizationSystem::GetLocalizedValue("blank_kr").text, "空");
    EXPECT_EQ(LocalizationSystem::GetLocalizedValue("nowhere").text, "") << "callers keep their own fallback";
}

TEST_F(LocalizationSystemTest, LanguageOutsideTheTableShowsTheKeyAndKeepsTheFont) {
    UseTable(kTable);
    // The count is the first number past the table. With no column to search, the look-up returns
    // the key itself and no font index, unlike an unknown key in a known language, which gives an
    // empty text.
    LocalizationSystem::language = static_cast<Language>(kLanguageCount);
    const LocalizedText result = LocalizationSystem::GetLocalizedValue("play");
    EXPECT_EQ(result.text, "play");
    EXPECT_FALSE(result.fontIndex.has_value());
}

TEST_F(LocalizationSystemTest, StoredLanguageOutsideTheRangeMeansEnglish) {
    for (int32_t stored : {-1, kLanguageCount, 99}) {
        // Korean is set first, so English can only come from the second call and not from the
        // starting value.
        LocalizationSystem::SetLanguage(2);
        LocalizationSystem::SetLanguage(stored);
        EXPECT_EQ(LocalizationSystem::language, Language::English) << stored;
    }
    LocalizationSystem::SetLanguage(1);
    EXPECT_EQ(LocalizationSystem::language, Language::Japanese);
}

TEST_F(LocalizationSystemTest, MissingTableLogsOneLineAndIsNotReadAgain) {
    LogCapture log;
    UseTable(std::nullopt);
    for (Language language : {Language::English, Language::Japanese, Language::Korean}) {
        LocalizationSystem::language = language;
        EXPECT_EQ(LocalizationSystem::GetLocalizedValue("play").text, "");
    }
    EXPECT_EQ(log.lines().size(), 1u);
    // A failed read counts as done: isInit is set all the same, so three look-ups cost one read
    // and one log line instead of a retry each.
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(LocalizationSystem::isInit);
}

TEST_F(LocalizationSystemTest, MissingColumnShowsEnglishForOnlyThatLanguage) {
    LogCapture log;
    // Korean is the third column here and the fourth in kTable, so its text is found only if the
    // column is taken from the header and not from a fixed position.
    UseTable("\"key\", \"en\", \"kr\"\n\"play\", \"Play\", \"플레이\"\n");
    LocalizationSystem::language = Language::Japanese;
    EXPECT_EQ(LocalizationSystem::GetLocalizedValue("play").text, "Play");
    LocalizationSystem::language = Language::Korean;
    EXPECT_EQ(LocalizationSystem::GetLocalizedValue("play").text, "플레이");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("\"jp\""));
}

}  // namespace
}  // namespace mw
