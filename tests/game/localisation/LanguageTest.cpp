// The table of languages: the system locale's pick on a first launch, and every entry usable.
#include "game/localisation/Language.h"

#include "engine/device/Device.h"
#include "game/localisation/FontFix.h"

#include <gtest/gtest.h>

#include <string>

namespace mw {
namespace {

// The whole subtag before '_', '-' or '@' has to match, in any letter case. "jv_ID", "jav" and
// "kok_IN" guard against comparing only the first letters: "kok" begins with "ko" but is not
// Korean. A locale that matches no entry, an empty one included, gives English.
TEST(LanguageTable, SystemLocalePicksTheLanguageOfItsSubtag) {
    struct Case {
        const char* locale;
        Language language;
    };
    const Case cases[] = {
        {"ja", Language::Japanese},   {"ja_JP.UTF-8", Language::Japanese}, {"ja-JP", Language::Japanese},
        {"JA_jp", Language::Japanese}, {"ja@latin", Language::Japanese},   {"ko", Language::Korean},
        {"ko_KR.UTF-8", Language::Korean}, {"ko-KR", Language::Korean},    {"en_US.UTF-8", Language::English},
        {"fr_FR", Language::English}, {"zh_CN", Language::English},        {"C", Language::English},
        {"", Language::English},      {"jv_ID", Language::English},        {"jav", Language::English},
        {"kok_IN", Language::English}, {"_JP", Language::English},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageForLocale(c.locale), static_cast<int32_t>(c.language)) << '"' << c.locale << '"';
}

TEST(LanguageTable, EveryEntryIsReachedByItsOwnLocaleAndHasAFont) {
    for (const LanguageEntry& e : Languages()) {
        for (std::string_view locale : e.systemLocales) {
            // An empty entry would become "_XX.UTF-8", which has no subtag and so gives English,
            // as "_JP" does above, whatever entry it came from.
            if (locale.empty()) continue;
            EXPECT_EQ(LanguageForLocale(std::string(locale) + "_XX.UTF-8"), e.number) << e.code;
        }
        EXPECT_FALSE(FontFix::FontFor(e.fontIndex).empty()) << e.code;
        // Addresses are compared, so the look-up must return the table's own entry and not an
        // equal copy.
        EXPECT_EQ(&LanguageOf(e.number), &e);
    }
    EXPECT_EQ(&LanguageOf(kLanguageCount), &LanguageOf(Language::English)) << "outside the table: English";
    EXPECT_EQ(&LanguageOf(-1), &LanguageOf(Language::English));
}

}  // namespace
}  // namespace mw
