// What the game asks of the device: its language and whether it can reach the internet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class Device {
public:
    // Interface language numbers as the settings file stores them.
    static constexpr int32_t kEnglish = 0;
    static constexpr int32_t kJapanese = 1;
    static constexpr int32_t kKorean = 2;

    // "ja", "ja_JP.UTF-8", "ja-JP" give Japanese; "ko..." Korean; anything else English.
    static int32_t LanguageFromLocale(std::string_view locale);

    // The backend's preferred locales, most preferred first (empty when it has none).
    static void SetPreferredLocales(std::vector<std::string> locales);
    // From the first preferred locale (the window backend gives the desktop's), else the first of
    // LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG that names a language, else English.
    static int32_t SystemLanguage();

    // True when a network interface other than loopback is up and has a routable address
    // (link-local ones do not count), unless a setting forces the answer. A cheap guess made on
    // the main thread: no packet is sent.
    static bool InternetReachable();
    // Forces InternetReachable (a command-line or test setting); nullopt goes back to detection.
    static void SetInternetOverride(std::optional<bool> reachable);
};

}  // namespace mw
