// This app's own settings, kept in a companion text file beside the settings file.
#include "game/meta/ExtraSettings.h"

#include "engine/Log.h"
#include "engine/TextTrim.h"

namespace mw {

namespace {

// One pair per type a setting can have; a setting of a new type adds its pair.
std::string ToText(bool v) { return v ? "true" : "false"; }
bool FromText(std::string_view t, bool& out) {
    if (t == "true") out = true;
    else if (t == "false") out = false;
    else return false;
    return true;
}

}  // namespace

std::string ExtraSettings::Encode(const ExtraSettings& s) {
    std::string out = "# Settings of this app beyond the settings file; key=value, one a line.\n";
    Fields(s, [&out](const char* key, const auto& value) { out += std::string(key) + "=" + ToText(value) + "\n"; });
    for (const auto& [key, value] : s.unknown) out += key + "=" + value + "\n";
    return out;
}

ExtraSettings ExtraSettings::Decode(std::string_view text) {
    ExtraSettings s;
    int notRead = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = TrimBlanks(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            ++notRead;
            continue;
        }
        const std::string_view key = TrimBlanks(line.substr(0, eq));
        const std::string_view value = TrimBlanks(line.substr(eq + 1));
        bool known = false;
        Fields(s, [&](const char* name, auto& field) {
            if (known || key != name) return;
            known = true;
            if (!FromText(value, field)) ++notRead;
        });
        if (!known) s.unknown.emplace_back(std::string(key), std::string(value));
    }
    // A damaged file costs only the settings it damaged, and says so once.
    if (notRead > 0)
        Log::Write(std::string(kFileName.substr(1)) + ": " + std::to_string(notRead) +
                   " line(s) not read, their settings keep their defaults");
    return s;
}

}  // namespace mw
