// What the game asks of the device: its locale and whether it can reach the internet.
//
// Contract: main thread only; both answers are cheap guesses read anew at each call (no network
// traffic, no caching), so a call may give a different answer after the desktop or network
// changed. The game, not the device, turns a locale into one of its languages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class Device {
public:
    // The language part of a locale in lower case: "ja" for "ja_JP.UTF-8", "ja-JP" and "JA@latin";
    // empty for "_JP" and "".
    static std::string LanguageSubtag(std::string_view locale);

    // The backend's preferred locales, most preferred first (empty when it has none).
    static void SetPreferredLocales(std::vector<std::string> locales);
    // The first preferred locale (the window backend gives the desktop's), else the first of
    // LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG that names a language, else "".
    // The game maps it to one of its languages.
    static std::string SystemLocale();

    // True when a network interface other than loopback is up and has a routable address
    // (link-local ones do not count), unless a setting forces the answer. A cheap guess made on
    // the main thread: no packet is sent.
    static bool InternetReachable();
    // The platform for the leaderboard's display text: "desktop", or in a browser its own name
    // for the system in lower-case letters and digits ("android", "linux").
    static std::string PlatformName();
    // Forces InternetReachable (a command-line or test setting); nullopt goes back to detection.
    static void SetInternetOverride(std::optional<bool> reachable);
};

}  // namespace mw
