// The deployment settings of the online services, read once from a small text file.
#include "game/online/OnlineSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/device/Storage.h"
#include "engine/KeyValueLines.h"
#include "shared/PlayerName.h"

namespace mw {

namespace {

// Turns the text of a settings file into a checked OnlineSettings value and holds the one in use
// behind Current(). LoadCurrent empties that value first, reads a bounded amount of text and hands
// it to Parse, which gives either a complete set of settings or a reason for the log. After a
// failure the value stays empty, and callers take that as no rankings. Other code picks a board by
// number through BoardOf and takes its request options from BoardRequestOptions, so LoadCurrent
// has to run before them for the file's values to count.
constexpr size_t kMaxFileBytes = 16 * 1024;
// Longer keys are not shown: no setting's name is this long, a code is.
constexpr size_t kMaxKeyShown = 20;

// None of the accepted characters has a meaning in a URL, so the code can be put into a request
// path as one segment without escaping, as the replay upload does.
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
        // The unsigned cast makes bytes from 0x80 up compare as large values, not negative ones. A
        // "?" or "#" would turn the path parts appended later into a query or a fragment, and an
        // "@" would make what precedes it user information.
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

// The static inside the function is built on the first call, so it can be used whatever the order
// in which other statics start. Callers get a reference, so a later LoadCurrent changes what they
// see through it.
std::optional<OnlineSettings>& OnlineSettings::Current() {
    static std::optional<OnlineSettings> current;
    return current;
}

std::optional<OnlineSettings> OnlineSettings::Parse(std::string_view text, std::string& why) {
    OnlineSettings s;
    bool hasUrl = false, hasUrlSpeed = false, hasUrlDaily = false;
    // Indexed like kCodeNames below, so an unset flag can be turned into the name of the missing
    // setting: slot 2 is private_code_speed. Both must be changed together.
    bool has[6] = {};
    bool failed = false;
    ForEachKeyValueLine(text, [&](const KeyValueLine& line) {
        // The callback cannot stop the walk, so lines after a fault are passed over here and `why`
        // keeps the first reason.
        if (failed) return;
        auto fail = [&](std::string reason) {
            why = std::move(reason);
            failed = true;
        };
        // A line that is not a setting may be a pasted code: it is named by its number only.
        if (!line.hasEquals) return fail("line " + std::to_string(line.number) + " is not \"key = value\"");
        const std::string key(line.key), value(line.value);
        // A code is never written to the log, not even a damaged one: only its form is named.
        auto code = [&](std::string& field, bool write, int slot) {
            if (write ? !IsWriteCode(value) : !IsReadCode(value))
                return fail(key + (write ? " must be 44 letters, digits, - or _" : " must be 24 lower-case hexadecimal digits") +
                            " (it is " + std::to_string(value.size()) + " characters long)");
            field = value;
            has[slot] = true;
        };
        if (key == "url" || key == "url_speed" || key == "url_daily") {
            if (!IsBaseUrl(value)) return fail(key + " must be an http:// or https:// address ending in /lb/, not " + QuoteForLog(value));
            (key == "url" ? s.webURL : key == "url_speed" ? s.webURL_speed : s.webURL_daily) = value;
            (key == "url" ? hasUrl : key == "url_speed" ? hasUrlSpeed : hasUrlDaily) = true;
        } else if (key == "private_code") {
            code(s.privateCode, true, 0);
        } else if (key == "public_code") {
            code(s.publicCode, false, 1);
        } else if (key == "private_code_speed") {
            code(s.privateCode_speed, true, 2);
        } else if (key == "public_code_speed") {
            code(s.publicCode_speed, false, 3);
        } else if (key == "private_code_daily") {
            code(s.privateCode_daily, true, 4);
        } else if (key == "public_code_daily") {
            code(s.publicCode_daily, false, 5);
        } else if (key == "id") {
            // A name the leaderboard would refuse keeps the rankings readable; only uploads stop.
            s.id = value;
            // CheckName is skipped for an empty id, so leaving the name out is not logged as a
            // fault.
            s.idFault = value.empty() ? names::Fault::None : names::CheckName(value);
        } else if (key == "ads_play_store_id" || key == "ads_app_store_id") {
            if (!IsStoreId(value)) return fail(key + " must be 7 decimal digits, not " + QuoteForLog(value));
            (key == "ads_play_store_id" ? s.playStoreID : s.appStoreID) = value;
        } else if (key == "timeout") {
            char* end = nullptr;
            double seconds = std::strtod(value.c_str(), &end);
            // *end refuses trailing text such as "10s". The range is tested in the negated form so
            // that NaN, for which both comparisons are false, is refused too.
            if (value.empty() || *end || !(seconds >= 0.1 && seconds <= 60))
                return fail("timeout must be a number of seconds from 0.1 to 60, not " + QuoteForLog(value));
            s.timeoutSeconds = seconds;
        } else if (key == "ca_file") {
            if (value.empty() || value.size() > 4096 || value.find('\0') != std::string::npos)
                return fail("ca_file must name a file");
            s.caFile = value;
        } else if (key == "verified") {
            if (value != "yes" && value != "no") return fail("verified must be yes or no, not " + QuoteForLog(value));
            s.verified = value == "yes";
        } else if (key == "ads_test") {
            if (value != "true" && value != "false") return fail("ads_test must be true or false, not " + QuoteForLog(value));
            s.isTestAd = value == "true";
        } else {
            fail("line " + std::to_string(line.number) + " holds an unknown setting" +
                 (key.size() <= kMaxKeyShown ? " " + QuoteForLog(key) : std::string()));
        }
    });
    if (failed) return std::nullopt;
    static constexpr const char* kCodeNames[] = {"private_code",       "public_code",      "private_code_speed",
                                                  "public_code_speed",  "private_code_daily", "public_code_daily"};
    if (!hasUrl) {
        why = "url is missing";
        return std::nullopt;
    }
    // Slots 0 to 3, the codes of the original and speed boards, are required.
    for (int i = 0; i < 4; ++i) {
        if (!has[i]) {
            why = std::string(kCodeNames[i]) + " is missing";
            return std::nullopt;
        }
    }
    // The daily board is optional, but one of its codes without the other is a pasting slip.
    if (has[4] != has[5]) {
        // With just the private daily code given, has[4] is true and slot 5, public_code_daily, is
        // named.
        why = std::string(kCodeNames[has[4] ? 5 : 4]) + " is missing";
        return std::nullopt;
    }
    // Filled in after the walk because the lines may come in any order: url_speed can stand before
    // url.
    if (!hasUrlSpeed) s.webURL_speed = s.webURL;
    if (!hasUrlDaily) s.webURL_daily = s.webURL;
    return s;
}

// Returns copies of the strings, so a caller may keep the board after the settings are replaced.
// Boards 0 and 1 share the one `verified` setting.
std::optional<OnlineSettings::Board> OnlineSettings::BoardOf(int32_t board) const {
    switch (board) {
    case 0: return Board{webURL, privateCode, publicCode, verified};
    case 1: return Board{webURL_speed, privateCode_speed, publicCode_speed, verified};
    // The daily board always takes replays.
    case 2:
        if (!HasDailyBoard()) return std::nullopt;
        return Board{webURL_daily, privateCode_daily, publicCode_daily, true};
    default: return std::nullopt;
    }
}

HttpRequest::Options BoardRequestOptions(double timeoutSeconds, size_t maxBodyBytes) {
    HttpRequest::Options options{.timeoutSeconds = timeoutSeconds, .maxBodyBytes = maxBodyBytes};
    // Without settings, or with no ca_file in them, no CA file is named in the options.
    if (const auto& settings = OnlineSettings::Current()) options.caFile = settings->caFile;
    return options;
}

HttpRequest::Options BoardRequestOptions(size_t maxBodyBytes) {
    const auto& settings = OnlineSettings::Current();
    return BoardRequestOptions(settings ? settings->timeoutSeconds : HttpRequest::Options{}.timeoutSeconds, maxBodyBytes);
}

void OnlineSettings::LoadCurrent(const std::string& path) {
    std::optional<OnlineSettings>& current = Current();
    // Emptied before anything can fail, so an early return below leaves no settings instead of the
    // previous ones.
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
        // Before opening: a pipe or a device would wait for a writer or never end.
        std::error_code ec;
        // The error_code form does not throw. A path that does not exist passes this test and is
        // reported as unreadable when the stream fails to open.
        const auto status = std::filesystem::status(path, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
            Log::Write("Online settings: " + shown + " is not a file; world rankings are off");
            return;
        }
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            Log::Write("Online settings: " + shown + " cannot be read; world rankings are off");
            return;
        }
        // One byte more than the limit is asked for, which tells a file of exactly 16384 bytes,
        // accepted, from a longer one, refused. A shorter file ends the read early, and gcount
        // gives what really arrived.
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
    // A ca_file of "ca.pem" in "/etc/game/online.ini" becomes "/etc/game/ca.pem", whatever the
    // working directory. If the data folder's path cannot be told, the relative name is kept as it
    // is.
    if (!current->caFile.empty() && current->caFile.front() != '/') {
        const std::optional<std::string> file = path.empty() ? Storage::PathOf(kFileName) : path;
        if (file) current->caFile = (std::filesystem::path(*file).parent_path() / current->caFile).string();
    }
    Log::Write("Online settings: read " + shown);
    // A faulty name does not empty `current`: the settings stay in use for reading the rankings.
    if (current->idFault != names::Fault::None)
        Log::Write("Online settings: " + shown + ": id " + std::string(names::FaultText(current->idFault)) +
                   "; scores are not uploaded until the name is changed");
}

}  // namespace mw
