// The deployment settings of the online services, read once from a small text file.
#include "game/online/OnlineSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/device/Storage.h"
#include "engine/TextTrim.h"
#include "shared/PlayerName.h"

namespace mw {

namespace {

constexpr size_t kMaxFileBytes = 16 * 1024;

bool IsWriteCode(std::string_view code) {
    if (code.size() != 44) return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_'))
            return false;
    return true;
}

bool IsReadCode(std::string_view code) {
    if (code.size() != 24) return false;
    for (char c : code)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// http or https, a host, no spaces or controls, ending in "/lb/".
bool IsBaseUrl(std::string_view url) {
    constexpr std::string_view tail = "/lb/";
    const std::string_view scheme = url.starts_with("https://") ? "https://" : "http://";
    if (url.size() <= scheme.size() + tail.size() || url.substr(0, scheme.size()) != scheme ||
        url.substr(url.size() - tail.size()) != tail)
        return false;
    if (url[scheme.size()] == '/' || url[scheme.size()] == ':') return false;
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f || c == '?' || c == '#' || c == '@') return false;
    }
    return true;
}

bool IsStoreId(std::string_view id) {
    if (id.size() != 7) return false;
    for (char c : id)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::optional<OnlineSettings>& OnlineSettings::Current() {
    static std::optional<OnlineSettings> current;
    return current;
}

std::optional<OnlineSettings> OnlineSettings::Parse(std::string_view text, std::string& why) {
    OnlineSettings s;
    bool hasUrl = false, hasUrlSpeed = false;
    bool has[4] = {};
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::string trimmed(TrimBlanks(line));
        if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') continue;
        size_t equals = trimmed.find('=');
        if (equals == std::string::npos) {
            why = "line " + std::to_string(number) + " is not \"key = value\"";
            return std::nullopt;
        }
        std::string key(TrimBlanks(std::string_view(trimmed).substr(0, equals)));
        std::string value(TrimBlanks(std::string_view(trimmed).substr(equals + 1)));
        auto code = [&](std::string& field, bool write, int slot) {
            if (write ? !IsWriteCode(value) : !IsReadCode(value)) {
                why = key + (write ? " must be 44 letters, digits, - or _"
                                   : " must be 24 lower-case hexadecimal digits");
                return false;
            }
            field = value;
            has[slot] = true;
            return true;
        };
        if (key == "url" || key == "url_speed") {
            if (!IsBaseUrl(value)) {
                why = key + " must be an http:// or https:// address ending in /lb/";
                return std::nullopt;
            }
            (key == "url" ? s.webURL : s.webURL_speed) = value;
            (key == "url" ? hasUrl : hasUrlSpeed) = true;
        } else if (key == "private_code") {
            if (!code(s.privateCode, true, 0)) return std::nullopt;
        } else if (key == "public_code") {
            if (!code(s.publicCode, false, 1)) return std::nullopt;
        } else if (key == "private_code_speed") {
            if (!code(s.privateCode_speed, true, 2)) return std::nullopt;
        } else if (key == "public_code_speed") {
            if (!code(s.publicCode_speed, false, 3)) return std::nullopt;
        } else if (key == "id") {
            // A name the leaderboard would refuse keeps the rankings readable; only uploads stop.
            s.id = value;
            s.idFault = value.empty() ? names::Fault::None : names::CheckName(value);
        } else if (key == "ads_play_store_id" || key == "ads_app_store_id") {
            if (!IsStoreId(value)) {
                why = key + " must be 7 decimal digits";
                return std::nullopt;
            }
            (key == "ads_play_store_id" ? s.playStoreID : s.appStoreID) = value;
        } else if (key == "timeout") {
            char* end = nullptr;
            double seconds = std::strtod(value.c_str(), &end);
            if (value.empty() || *end || !(seconds >= 0.1 && seconds <= 60)) {
                why = "timeout must be a number of seconds from 0.1 to 60";
                return std::nullopt;
            }
            s.timeoutSeconds = seconds;
        } else if (key == "ca_file") {
            if (value.empty() || value.size() > 4096 || value.find('\0') != std::string::npos) {
                why = "ca_file must name a file";
                return std::nullopt;
            }
            s.caFile = value;
        } else if (key == "ads_test") {
            if (value != "true" && value != "false") {
                why = "ads_test must be true or false";
                return std::nullopt;
            }
            s.isTestAd = value == "true";
        } else {
            why = "line " + std::to_string(number) + " holds an unknown setting";
            return std::nullopt;
        }
    }
    static constexpr const char* kCodeNames[] = {"private_code", "public_code",
                                                  "private_code_speed", "public_code_speed"};
    if (!hasUrl) {
        why = "url is missing";
        return std::nullopt;
    }
    for (int i = 0; i < 4; ++i) {
        if (!has[i]) {
            why = std::string(kCodeNames[i]) + " is missing";
            return std::nullopt;
        }
    }
    if (!hasUrlSpeed) s.webURL_speed = s.webURL;
    return s;
}

void OnlineSettings::LoadCurrent(const std::string& path) {
    std::optional<OnlineSettings>& current = Current();
    current.reset();
    std::string shown = path.empty() ? std::string(kFileName) : path;
    std::string text;
    if (path.empty()) {
        std::vector<uint8_t> bytes;
        if (!Storage::Exists(kFileName)) {
            Log::Write("Online settings: no " + shown + " in the data folder; world rankings are off");
            return;
        }
        if (!Storage::ReadFile(kFileName, bytes, kMaxFileBytes)) {
            Log::Write("Online settings: " + shown + " cannot be read; world rankings are off");
            return;
        }
        text.assign(bytes.begin(), bytes.end());
    } else {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            Log::Write("Online settings: " + shown + " cannot be read; world rankings are off");
            return;
        }
        text.resize(kMaxFileBytes + 1);
        file.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(file.gcount()));
        if (text.size() > kMaxFileBytes) {
            Log::Write("Online settings: " + shown + " is too large; world rankings are off");
            return;
        }
    }
    std::string why;
    current = Parse(text, why);
    if (!current) {
        Log::Write("Online settings: " + shown + ": " + why + "; world rankings are off");
        return;
    }
    if (!current->caFile.empty() && current->caFile.front() != '/') {
        const std::optional<std::string> file = path.empty() ? Storage::PathOf(kFileName) : path;
        if (file) current->caFile = (std::filesystem::path(*file).parent_path() / current->caFile).string();
    }
    Log::Write("Online settings: read " + shown);
    if (current->idFault != names::Fault::None)
        Log::Write("Online settings: " + shown + ": id " + std::string(names::FaultText(current->idFault)) +
                   "; scores are not uploaded until the name is changed");
}

}  // namespace mw
