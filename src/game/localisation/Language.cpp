// The system-language guess through the table of languages.
#include "game/localisation/Language.h"

#include "engine/device/Device.h"

namespace mw {

// Returns the number of the first entry listing the locale's subtag: "ja_JP.UTF-8" gives "ja" and
// so 1.
int32_t LanguageForLocale(std::string_view locale) {
    const std::string subtag = Device::LanguageSubtag(locale);
    // Unused systemLocales slots are empty, so an empty subtag must never be compared with them.
    if (!subtag.empty())
        for (const LanguageEntry& e : Languages())
            for (std::string_view name : e.systemLocales)
                if (!name.empty() && name == subtag) return e.number;
    return static_cast<int32_t>(kFallbackLanguage);
}

int32_t SystemLanguage() { return LanguageForLocale(Device::SystemLocale()); }

}  // namespace mw
