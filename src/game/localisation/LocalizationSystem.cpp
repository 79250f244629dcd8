// The app-wide language and the text dictionaries that every localised widget reads.
#include "game/localisation/LocalizationSystem.h"

#include "game/meta/PlayerStore.h"

namespace mw {

Language LocalizationSystem::language = Language::English;
std::vector<CSVLoader::Dictionary> LocalizationSystem::localized;
bool LocalizationSystem::isInit = false;

void LocalizationSystem::Awake() {
    // Without a store the language is left unchanged.
    if (const PlayerStore* store = PlayerStore::Current()) SetLanguage(store->language());
}

void LocalizationSystem::Init() {
    CSVLoader loader;
    loader.LoadCSV();
    localized.clear();
    // Pushed in table order, which equals the language numbers, so localized[n] belongs to
    // language n and front() is English.
    for (const LanguageEntry& e : Languages()) localized.push_back(loader.GetDictionaryValues(e.code));
    // Set whatever the load found, so a missing table is not read again at every look-up.
    isInit = true;
}

LocalizedText LocalizationSystem::GetLocalizedValue(const std::string& key) {
    if (!isInit) Init();

    const int32_t number = static_cast<int32_t>(language);
    // SetLanguage never stores such a number, but the public field can be assigned directly; this
    // check keeps the index below in range.
    if (!IsLanguage(number)) return {key, std::nullopt};
    const int32_t font = LanguageOf(number).fontIndex;
    // Korean tries 2, then 0. An empty text counts as missing, and the font stays the current
    // language's even when the English text is used.
    for (int32_t n : {number, static_cast<int32_t>(kFallbackLanguage)}) {
        const CSVLoader::Dictionary& dictionary = localized[static_cast<size_t>(n)];
        const auto found = dictionary.find(key);
        if (found != dictionary.end() && !found->second.empty()) return {found->second, font};
    }
    return {std::string(), font};
}

int32_t LocalizationSystem::CurrentFont() { return LanguageOf(static_cast<int32_t>(language)).fontIndex; }

void LocalizationSystem::SetLanguage(int32_t currentLanguage) {
    language = IsLanguage(currentLanguage) ? static_cast<Language>(currentLanguage) : kFallbackLanguage;
}

void LocalizationSystem::Reset() {
    language = Language::English;
    localized.clear();
    // Makes the next look-up run Init again, which refills the cleared dictionaries.
    isInit = false;
}

}  // namespace mw
