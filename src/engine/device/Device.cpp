// What the game asks of the device: its locale and whether it can reach the internet.
#include "engine/device/Device.h"
#include "engine/device/internal/BrowserPlatform.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>
#include <cstdlib>

namespace mw {

namespace {

// Held until SetPreferredLocales replaces it; SystemLanguage reads it before the environment.
std::vector<std::string> g_preferredLocales;
std::optional<bool> g_internetOverride;

// Decides by address family. Families other than IPv4 and IPv6, such as the packet entries Linux
// also lists for an interface, give false.
bool Routable(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        const uint32_t host = ntohl(v4->sin_addr.s_addr);
        return (host >> 16) != 0xA9FEu;  // 169.254/16
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

std::string_view FirstEntry(std::string_view list) {
    while (!list.empty() && list.front() == ':') list.remove_prefix(1);
    // Without a colon find gives npos and substr takes the whole text. "ja:en" gives "ja"; a list
    // of colons alone gives an empty view.
    return list.substr(0, list.find(':'));
}

}  // namespace

std::string Device::LanguageSubtag(std::string_view locale) {
    size_t end = 0;
    while (end < locale.size() && std::isalpha(static_cast<unsigned char>(locale[end]))) ++end;
    std::string code;
    for (char c : locale.substr(0, end))
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

void Device::SetPreferredLocales(std::vector<std::string> locales) {
    g_preferredLocales = std::move(locales);
}

std::string Device::SystemLocale() {
    for (const std::string& locale : g_preferredLocales)
        if (!locale.empty()) return locale;
    // The environment as the C library reads it for messages: the LANGUAGE list, then LC_ALL,
    // LC_MESSAGES and LANG. "C" and "POSIX" name no language, so the next variable is asked.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        std::string_view first = value ? FirstEntry(value) : std::string_view();
        if (first.empty() || first == "C" || first.starts_with("C.") || first == "POSIX") continue;
        return std::string(first);
    }
    return {};
}

bool Device::InternetReachable() {
    if (g_internetOverride) return *g_internetOverride;
#ifdef __EMSCRIPTEN__
    // A page cannot see interfaces; the browser says whether it is online.
    if (const int online = mw_web_online(); online >= 0) return online == 1;
#endif
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (ifaddrs* it = list; it && !reachable; it = it->ifa_next) {
        if (!it->ifa_addr) continue;
        const unsigned flags = it->ifa_flags;
        reachable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) &&
                    Routable(it->ifa_addr);
    }
    ::freeifaddrs(list);
    return reachable;
}

void Device::SetInternetOverride(std::optional<bool> reachable) { g_internetOverride = reachable; }

std::string Device::PlatformName() {
#ifdef __EMSCRIPTEN__
    if (char* name = mw_web_platform()) {
        std::string text = name;
        std::free(name);
        return text;
    }
#endif
    return "desktop";
}

}  // namespace mw
