// The app-wide language and the three text dictionaries that every localised widget reads; the
// component placed in each scene only sets the language from the menu's settings on creation.
#pragma once

#include "engine/Component.h"
#include "game/localisation/CSVLoader.h"
#include "game/localisation/Language.h"
#include "game/localisation/LocalizedText.h"

#include <cstdint>
#include <string>

namespace mw {

class LocalizationSystem : public Component {
public:
    LocalizationSystem() = default;

    // Takes the language of the menu's settings (English for a value outside 0 to 2); without a
    // menu the language stays as it is.
    void Awake() override;

    static constexpr int32_t englishFont = 0;
    static constexpr int32_t japaneseFont = 3;
    static constexpr int32_t koreanFont = 2;

    static Language language;
    static CSVLoader::Dictionary localizedEN;
    static CSVLoader::Dictionary localizedJP;
    static CSVLoader::Dictionary localizedKR;
    static bool isInit;

    // Reads the table into the three dictionaries.
    static void Init();
    // The text of `key` in the current language and that language's font; reads the table on first use.
    // A missing key gives an empty text; a language outside the three gives the key and no font.
    static LocalizedText GetLocalizedValue(const std::string& key);
    // Takes the menu's stored language; a value outside 0 to 2 means English.
    static void SetLanguage(int32_t currentLanguage);

    // Forgets the table and returns to English, so tests start from the app's first look-up.
    static void Reset();
};

}  // namespace mw
