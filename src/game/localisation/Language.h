// The languages the interface is offered in: one entry each, numbered as the settings file stores
// them. Every user (the text look-up, the menu's selector, the settings file, the system-language
// guess, the text table's test) iterates Languages(), so a new language is an entry here plus its
// column in assets/Localization.csv.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

namespace mw {

// The three languages code names; a language added later is reached through its number.
enum class Language : int32_t { English = 0, Japanese = 1, Korean = 2 };

struct LanguageEntry {
    // The settings file's number for it; equal to its place in the table.
    int32_t number;
    // The header cell of its column in the text table.
    std::string_view code;
    // Its name in itself, shown by the menu's language selector.
    std::string_view ownName;
    // Entry of the font table its texts are drawn with (FontFix::fonts).
    int32_t fontIndex;
    // Language subtags of the system locales that pick it on a first launch ("ja" for ja_JP.UTF-8).
    std::array<std::string_view, 2> systemLocales;
};

inline constexpr std::array kLanguages{
    LanguageEntry{0, "en", "English", 0, {"en"}},
    LanguageEntry{1, "jp", "日本語", 3, {"ja"}},
    LanguageEntry{2, "kr", "한국어", 2, {"ko"}},
};

inline constexpr int32_t kLanguageCount = static_cast<int32_t>(kLanguages.size());
// The language of a missing text and of a stored number outside the table.
inline constexpr Language kFallbackLanguage = Language::English;

constexpr std::span<const LanguageEntry> Languages() { return kLanguages; }
constexpr bool IsLanguage(int32_t number) { return number >= 0 && number < kLanguageCount; }
constexpr const LanguageEntry& LanguageOf(Language l) { return kLanguages[static_cast<size_t>(l)]; }
// The entry of a stored number; a number outside the table gives the fallback language's.
constexpr const LanguageEntry& LanguageOf(int32_t number) {
    return IsLanguage(number) ? kLanguages[static_cast<size_t>(number)] : LanguageOf(kFallbackLanguage);
}

// The language a system locale ("ja_JP.UTF-8", "ko-KR", "C") asks for; English when none matches.
int32_t LanguageForLocale(std::string_view locale);
// The device's language as a settings number (Device::SystemLocale through the table).
int32_t SystemLanguage();

namespace language_table_checks {
constexpr bool Complete() {
    constexpr int32_t kFonts = 4;  // entries of FontFix's font table
    for (size_t i = 0; i < kLanguages.size(); ++i) {
        const LanguageEntry& e = kLanguages[i];
        if (e.number != static_cast<int32_t>(i) || e.code.empty() || e.ownName.empty()) return false;
        if (e.fontIndex < 0 || e.fontIndex >= kFonts || e.systemLocales[0].empty()) return false;
        for (size_t j = 0; j < i; ++j)
            if (kLanguages[j].code == e.code) return false;
    }
    return true;
}
}  // namespace language_table_checks

static_assert(language_table_checks::Complete(),
              "every language has its number in table order, a unique column code, its own name, a font "
              "of the font table and at least one system locale");
static_assert(LanguageOf(Language::English).code == "en" && LanguageOf(Language::Japanese).code == "jp" &&
                  LanguageOf(Language::Korean).code == "kr",
              "the stored numbers of the first three languages never change");

}  // namespace mw
