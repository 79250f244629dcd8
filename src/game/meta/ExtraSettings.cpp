// This app's own settings, kept in a companion text file beside the settings file.
#include "game/meta/ExtraSettings.h"

#include "engine/Log.h"
#include "engine/KeyValueLines.h"

namespace mw {

namespace {

// One pair per type a setting can have; a setting of a new type adds its pair.
std::string ToText(bool v) { return v ? "true" : "false"; }
// Unknown keys and values keep only printable text: a control character could break the file's
// lines apart or reach a terminal through the log.
std::string WithoutControls(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) out += c;
    }
    return out;
}

constexpr size_t kMaxTextValueBytes = 256;

// Text values keep every byte: what a line would lose (blanks at its ends, comment marks, line
// breaks and other controls) and "%" itself are written as "%XX".
std::string ToText(const std::string& v) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : v) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f || c == '%' || c == '#' || c == ';' || c == '=') {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

bool FromText(std::string_view t, std::string& out) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    // A text setting is short (a name); a longer value is damage, not a setting.
    if (t.size() > kMaxTextValueBytes) return false;
    std::string v;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '%') {
            v += t[i];
            continue;
        }
        const int hi = i + 1 < t.size() ? hex(t[i + 1]) : -1, lo = i + 2 < t.size() ? hex(t[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        v += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    out = std::move(v);
    return true;
}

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
    int notRead = 0, dropped = 0;
    std::string firstBad;
    size_t unknownBytes = 0;
    ForEachKeyValueLine(text, [&](const KeyValueLine& line) {
        auto bad = [&] {
            if (notRead++ == 0) firstBad = "line " + std::to_string(line.number) + " " +
                                           QuoteForLog(std::string(line.key) + (line.hasEquals ? "=" : "") +
                                                       std::string(line.value));
        };
        if (!line.hasEquals) return bad();
        bool known = false;
        Fields(s, [&](const char* name, auto& field) {
            if (known || line.key != name) return;
            known = true;
            if (!FromText(line.value, field)) bad();
        });
        if (known) return;
        // Keys of a later version are kept for it, within bounds and without control characters.
        std::string key = WithoutControls(line.key), value = WithoutControls(line.value);
        if (key.empty()) return bad();
        if (s.unknown.size() >= kMaxUnknownLines || unknownBytes + key.size() + value.size() > kMaxUnknownBytes) {
            ++dropped;
            return;
        }
        unknownBytes += key.size() + value.size();
        s.unknown.emplace_back(std::move(key), std::move(value));
    });
    // A damaged file costs only the settings it damaged, and says so once.
    const std::string file(kFileName.substr(1));
    if (notRead > 0)
        Log::Write(file + ": " + std::to_string(notRead) + " line(s) not read (the first: " + firstBad +
                   "), their settings keep their defaults");
    if (dropped > 0)
        Log::Write(file + ": " + std::to_string(dropped) + " line(s) of unknown settings past the first " +
                   std::to_string(s.unknown.size()) + " are dropped");
    return s;
}

}  // namespace mw
