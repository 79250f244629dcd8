// The app-wide language and the three text dictionaries that every localised widget reads.
#include "game/localisation/LocalizationSystem.h"

#include "game/meta/MainMenu.h"

namespace mw {

// Shared by every widget and by the menu, which switches the language for a moment to preview a
// choice, so none of this belongs to one component instance.
Language LocalizationSystem::language = Language::English;
CSVLoader::Dictionary LocalizationSystem::localizedEN;
CSVLoader::Dictionary LocalizationSystem::localizedJP;
CSVLoader::Dictionary LocalizationSystem::localizedKR;
bool LocalizationSystem::isInit = false;

void LocalizationSystem::Awake() {
    if (MainMenu::instance) SetLanguage(MainMenu::instance->currentLanguage);
}

void LocalizationSystem::Init() {
    // One loader serves all three columns, and the dictionaries hold their own strings, so the
    // table's text can go when the loader does.
    CSVLoader loader;
    loader.LoadCSV();
    localizedEN = loader.GetDictionaryValues("en");
    localizedJP = loader.GetDictionaryValues("jp");
    localizedKR = loader.GetDictionaryValues("kr");
    // Set whatever the loader found, so a missing table is tried and logged once and not again at
    // each look-up.
    isInit = true;
}

LocalizedText LocalizationSystem::GetLocalizedValue(const std::string& key) {
    if (!isInit) Init();

    const CSVLoader::Dictionary* dictionary = nullptr;
    int32_t font = 0;
    switch (language) {
        case Language::English: dictionary = &localizedEN; font = englishFont; break;
        case Language::Japanese: dictionary = &localizedJP; font = japaneseFont; break;
        case Language::Korean: dictionary = &localizedKR; font = koreanFont; break;
    }
    // SetLanguage never stores such a value; only a direct write to the public member leads here.
    if (!dictionary) return {key, std::nullopt};

    const auto found = dictionary->find(key);
    // A missing key still carries the font; MainMenu::ShowTierName tells it by the empty text.
    return {found != dictionary->end() ? found->second : std::string(), font};
}

void LocalizationSystem::SetLanguage(int32_t currentLanguage) {
    language = (currentLanguage >= 0 && currentLanguage <= 2) ? static_cast<Language>(currentLanguage)
                                                              : Language::English;
}

void LocalizationSystem::Reset() {
    language = Language::English;
    localizedEN.clear();
    localizedJP.clear();
    localizedKR.clear();
    isInit = false;
}

}  // namespace mw
