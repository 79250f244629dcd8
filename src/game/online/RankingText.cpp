// The ranking service's answer as text, and the names it carries as a row shows them.
#include "game/online/RankingText.h"

#include <algorithm>
#include <charconv>

#include "shared/PlayerName.h"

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

bool IsReplayId(std::string_view id) {
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

std::vector<Highscore> ParseRankingText(std::string_view text, int32_t tierCount, size_t maxEntries) {
    std::vector<Highscore> list;
    size_t start = 0;
    while (start < text.size() && list.size() < maxEntries) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;

        // name|score|tier|text, then on some boards |time|replay id.
        std::string_view fields[6];
        size_t count = 0, at = 0;
        while (count < 6) {
            size_t bar = line.find('|', at);
            fields[count++] = line.substr(at, bar == std::string_view::npos ? bar : bar - at);
            if (bar == std::string_view::npos) break;
            at = bar + 1;
        }
        Highscore h;
        if (count < 4 || !ReadInt(fields[1], h.score) || !ReadInt(fields[2], h.tier)) continue;
        if (h.tier < 0 || h.tier >= tierCount) h.tier = 0;
        h.username = std::string(fields[3]);
        if (count == 6 && IsReplayId(fields[5])) h.replayId = std::string(fields[5]);
        list.push_back(std::move(h));
    }
    return list;
}

std::string RankingDisplayName(std::string_view username) {
    std::string shown;
    size_t columns = 0;
    bool visible = false;
    for (size_t i = 0; i < username.size();) {
        names::Utf8Char ch = names::DecodeUtf8(username, i);
        size_t length = ch.length ? ch.length : 1;
        // Kana, kanji and hangul (from U+1100 on, roughly) are twice as wide as Latin letters.
        size_t width = ch.code >= 0x1100 ? 2 : 1;
        if (columns + width > kShownNameColumns) {
            shown += "\xE2\x80\xA6";  // …
            visible = true;
            break;
        }
        columns += width;
        // Controls and stray bytes would show as boxes; a direction control would reorder the
        // rest of the row, so it shows as a mark of its own instead of acting.
        if (ch.length == 0 || names::IsControl(ch.code) || names::IsDirectionControl(ch.code)) {
            shown += '?';
            visible = true;
        } else if (ch.code == '+') {
            shown += ' ';
        } else {
            shown.append(username.substr(i, length));
            visible = visible || !names::IsInvisible(ch.code);
        }
        i += length;
    }
    // A name of blanks and zero-width characters alone would leave the row looking empty.
    if (!visible) return "?";
    return shown;
}

}  // namespace mw
