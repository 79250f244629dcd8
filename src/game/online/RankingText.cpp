// The ranking service's answer as text, and the names it carries as a row shows them.
#include "game/online/RankingText.h"

#include <algorithm>
#include <charconv>

namespace mw {

namespace {

// Names wider than this many Latin letters are cut with an ellipsis so they fit their row.
constexpr size_t kShownNameColumns = 24;

// A whole field holding a decimal 32-bit integer (an optional "-", then digits).
bool ReadInt(std::string_view field, int32_t& out) {
    if (field.empty() || field.front() == '+') return false;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), out);
    return ec == std::errc() && end == field.data() + field.size();
}

// Bytes of the UTF-8 character at the start of `rest`; 1 for a byte that starts none (a stray
// continuation byte, a bad lead or a sequence cut short), which is then shown as "?".
size_t SequenceLength(std::string_view rest) {
    auto lead = static_cast<unsigned char>(rest[0]);
    size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 1;
    if (length > rest.size()) return 1;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(rest[k]) & 0xC0) != 0x80) return 1;
    return length;
}

}  // namespace

std::vector<Highscore> ParseRankingText(std::string_view text, int32_t tierCount) {
    std::vector<Highscore> list;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;

        std::string_view fields[4];
        size_t count = 0, at = 0;
        while (count < 4) {
            size_t bar = line.find('|', at);
            fields[count++] = line.substr(at, bar == std::string_view::npos ? bar : bar - at);
            if (bar == std::string_view::npos) break;
            at = bar + 1;
        }
        Highscore h;
        if (count < 4 || !ReadInt(fields[1], h.score) || !ReadInt(fields[2], h.tier)) continue;
        if (h.tier < 0 || h.tier >= tierCount) h.tier = 0;
        h.username = std::string(fields[3]);
        list.push_back(std::move(h));
    }
    return list;
}

std::string RankingDisplayName(std::string_view username) {
    std::string shown;
    size_t columns = 0;
    for (size_t i = 0; i < username.size();) {
        auto byte = static_cast<unsigned char>(username[i]);
        size_t length = SequenceLength(username.substr(i));
        // Kana, kanji and hangul (from U+1100 on, roughly) are twice as wide as Latin letters.
        size_t width = length > 1 && byte >= 0xE1 ? 2 : 1;
        if (columns + width > kShownNameColumns) {
            shown += "\xE2\x80\xA6";  // …
            break;
        }
        columns += width;
        if (length == 1) {
            // Control characters and stray bytes would only show as boxes.
            char c = username[i];
            shown += c == '+' ? ' ' : (byte < 0x20 || byte >= 0x7f) ? '?' : c;
        } else {
            shown.append(username.substr(i, length));
        }
        i += length;
    }
    return shown;
}

}  // namespace mw
