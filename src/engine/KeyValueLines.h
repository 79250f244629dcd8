// The "key = value" settings files (the board server's, the game's online settings, the
// companion settings file): one way of splitting them into lines, keys and values.
//
// Contract: pure and bounded by the text: the views it hands to `visit` point into the caller's
// text and are valid as long as it is; nothing is kept between calls. It only splits; what a key
// means and whether a value is good is the reader's, which logs with QuoteForLog so a hostile value
// cannot break its log line.
#pragma once

#include <string>
#include <string_view>

#include "engine/TextTrim.h"

namespace mw {

struct KeyValueLine {
    int number = 0;              // from 1
    bool hasEquals = false;      // false: a line that is neither blank, a comment nor key = value
    std::string_view key, value; // trimmed; the value without its inline comment
};

// A "#" or ";" that starts a line, or follows a space or a tab, starts a comment that runs to the
// end of the line, so "store = sqlite  # or postgresql" reads as "sqlite" while "a#b" keeps its
// "#".
inline std::string_view StripComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if ((line[i] == '#' || line[i] == ';') && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return TrimBlanks(line.substr(0, i));
    }
    return TrimBlanks(line);
}

// Calls visit(const KeyValueLine&) for each line that is not blank or only a comment. A UTF-8
// byte-order mark before the first line is skipped; lines end at "\n" (a "\r" before it is a
// blank).
template <class Visit>
void ForEachKeyValueLine(std::string_view text, Visit&& visit) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = StripComment(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (line.empty()) continue;
        KeyValueLine kv;
        kv.number = number;
        const size_t eq = line.find('=');
        kv.hasEquals = eq != std::string_view::npos;
        if (kv.hasEquals) {
            kv.key = TrimBlanks(line.substr(0, eq));
            kv.value = TrimBlanks(line.substr(eq + 1));
        } else {
            kv.key = line;
        }
        visit(kv);
    }
}

// A value as a log line may show it: quoted, control characters as "?", cut past 40 bytes.
inline std::string QuoteForLog(std::string_view value) {
    constexpr size_t kShown = 40;
    std::string out = "\"";
    for (size_t i = 0; i < value.size() && i < kShown; ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        out += byte < 0x20 || byte == 0x7f ? '?' : value[i];
    }
    out += value.size() > kShown ? "...\"" : "\"";
    return out;
}

}  // namespace mw
