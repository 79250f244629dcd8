// The shipped table: every key the game's code asks for has a text in every language of the table.
#include "game/localisation/CSVLoader.h"

#include "engine/Log.h"
#include "game/localisation/DeviceText.h"
#include "game/localisation/Language.h"
#include "game/skills/SkillCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mw {
namespace {

// Shop item count; the shop's item tables use the same number (see docs/localisation.md).
constexpr int kItemCount = 12;

// Collects the keys the way the code composes them, for example "control_hint_" + device name +
// "_1". Skill keys come from the catalogue itself, so a new skill is checked without a change
// here, while the tutorial range and kItemCount must be kept in step by hand.
std::vector<std::string> KeysUsedByCode() {
    std::vector<std::string> keys = {"loading_tip_1", "loading_tip_2", "not_enough_coin", "not_enough_jewel",
                                     "network_error"};
    // The bound is inclusive: tutorial_0 to tutorial_26, 27 keys.
    for (int i = 0; i <= 26; ++i) keys.push_back("tutorial_" + std::to_string(i));
    keys.push_back("control_hint_title");
    for (InputDevice d : kInputDevices)
        for (const char* line : {"_1", "_2"}) keys.push_back(std::string("control_hint_") + DeviceName(d) + line);
    for (const SkillEntry& e : Skills()) keys.push_back(e.infoKey);
    for (int i = 0; i < kItemCount; ++i) {
        keys.push_back("item_weapon_" + std::to_string(i));
        keys.push_back("item_effect_" + std::to_string(i));
    }
    return keys;
}

class LocalizationTable : public ::testing::Test {
protected:
    void SetUp() override {
        // Capture starts before the load, so a line logged by the load or by any column look-up
        // below fails the test.
        LogCapture log;
        loader.LoadCSV();
        ASSERT_TRUE(loader.loaded);
        // Filled in the order of Languages(), so the "column" number in the failure messages is a
        // position in that table, not in the file.
        for (const LanguageEntry& e : Languages()) dictionaries.push_back(loader.GetDictionaryValues(e.code));
        // The streamed message is evaluated only on failure, so front() is never called on an
        // empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
    CSVLoader loader;
    std::vector<CSVLoader::Dictionary> dictionaries;
};

TEST_F(LocalizationTable, EveryKeyUsedByCodeHasATextInEveryLanguage) {
    for (const std::string& key : KeysUsedByCode())
        for (size_t language = 0; language < dictionaries.size(); ++language) {
            const auto found = dictionaries[language].find(key);
            // ASSERT, because the next line dereferences the iterator; the test ends at the first
            // missing key.
            ASSERT_NE(found, dictionaries[language].end()) << key << " missing in column " << language;
            EXPECT_FALSE(found->second.empty()) << key << " empty in column " << language;
        }
}

TEST_F(LocalizationTable, EveryRowIsCompleteCleanAndUnique) {
    // One entry per data row in each language: no duplicate keys, no short rows.
    size_t rows = 0;
    // Counts the header's line feed too, hence rows - 1 below. A header and two rows give 3 feeds
    // and 2 entries, which holds only if the last row ends in a line feed and no line is blank.
    for (char c : loader.csvFile) rows += c == '\n';
    EXPECT_EQ(loader.csvFile.find('\r'), std::string::npos) << "the table uses line feeds only";
    for (const auto& dictionary : dictionaries) {
        EXPECT_EQ(dictionary.size(), rows - 1);
        for (const auto& [key, text] : dictionary) {
            EXPECT_FALSE(text.empty()) << key;
            // The loader trims quotes at the ends of a field, so one found here sits inside the
            // text.
            EXPECT_EQ(text.find('"'), std::string::npos) << key;
        }
    }
}

}  // namespace
}  // namespace mw
