// The app-wide language and the text dictionaries (one per entry of Languages()) that every localised
// widget reads; the component placed in each scene only sets the language from the settings on creation.
#pragma once

#include "engine/Component.h"
#include "game/localisation/CSVLoader.h"
#include "game/localisation/Language.h"
#include "game/localisation/LocalizedText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mw {

class LocalizationSystem : public Component {
public:
    LocalizationSystem() = default;

    // Takes the language of the menu's settings (English for a value outside the table); without a
    // menu the language stays as it is.
    void Awake() override;

    static Language language;
    // Key to text, indexed by language number.
    static std::vector<CSVLoader::Dictionary> localized;
    static bool isInit;

    // Reads the table into one dictionary per language.
    static void Init();
    // The text of `key` in the current language and that language's font; reads the table on first use.
    // A text missing in the current language is the English one; a key missing in English too gives
    // an empty text (callers with a fallback of their own test for it). A language outside the table
    // gives the key and no font.
    static LocalizedText GetLocalizedValue(const std::string& key);
    // The font entry of the current language (English's when the language is outside the table).
    static int32_t CurrentFont();
    // Takes the menu's stored language; a value outside the table means English.
    static void SetLanguage(int32_t currentLanguage);

    // Forgets the table and returns to English, so tests start from the app's first look-up.
    static void Reset();
};

}  // namespace mw
