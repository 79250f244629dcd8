// What a player's display name may hold. The game checks a name with this before it uploads one
// and the leaderboard server checks every upload with it, so whatever the game accepts the server
// takes. Header only and free of engine types: the server compiles it without any game code.
#pragma once

#include <cstddef>
#include <string_view>

namespace mw::names {

// A name the player sets; the uploaded display text is the name, "_" and the platform tag.
constexpr size_t kMaxNameBytes = 32;
constexpr size_t kMaxPlatformTagBytes = 16;
// The server's bound on any text argument: a name, "_" and a tag always fit.
constexpr size_t kMaxTextBytes = 64;
static_assert(kMaxNameBytes + 1 + kMaxPlatformTagBytes <= kMaxTextBytes);

// Ranking answers: the server sends at most kMaxRankingRows lines, each of at most
// kMaxRankingLineBytes ("name|score|tier|text|time|replay id\n", the id 32 hex digits on a
// verified board), and a client reads answers up to kMaxRankingAnswerBytes, so every answer the
// server may send is read whole.
constexpr size_t kMaxRankingRows = 5000;
constexpr size_t kMaxRankingLineBytes = kMaxTextBytes + 1 + 10 + 1 + 1 + 1 + kMaxTextBytes + 1 + 32 + 1 + 32 + 1;
constexpr size_t kMaxRankingAnswerBytes = size_t{1} << 20;
static_assert(kMaxRankingRows * kMaxRankingLineBytes <= kMaxRankingAnswerBytes);

enum class Fault {
    None,
    Empty,
    TooLong,
    BrokenUtf8,       // not well-formed UTF-8 (overlong forms and surrogates included)
    Control,          // C0, DEL or C1 control characters, line breaks among them
    Bar,              // "|" separates the fields of a ranking line
    DirectionControl, // embeddings, overrides and isolates would reorder the rest of the row
    Invisible,        // nothing but blanks and zero-width characters: an empty-looking row
};

// English, for the server's answers and the logs; the game shows its own localised texts.
constexpr std::string_view FaultText(Fault fault) {
    switch (fault) {
    case Fault::None: return "ok";
    case Fault::Empty: return "is empty";
    case Fault::TooLong: return "is too long";
    case Fault::BrokenUtf8: return "is not valid UTF-8";
    case Fault::Control: return "holds a control character";
    case Fault::Bar: return "holds a \"|\"";
    case Fault::DirectionControl: return "holds a text direction control";
    case Fault::Invisible: return "has no visible character";
    }
    return "is not allowed";
}

// One character of a UTF-8 text: its code point and length, or length 0 when the bytes at `at`
// start no well-formed sequence.
struct Utf8Char {
    char32_t code = 0;
    size_t length = 0;
};

constexpr Utf8Char DecodeUtf8(std::string_view text, size_t at) {
    auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
    else return {};
    if (at + length > text.size()) return {};
    for (size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return {};
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {code, length};
}

constexpr bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Embeddings and overrides (U+202A..U+202E) and isolates (U+2066..U+2069).
constexpr bool IsDirectionControl(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Characters that draw nothing: blanks, zero-width characters, direction marks, fillers,
// variation selectors and tags. "+" counts too: the rankings show it as a space.
constexpr bool IsInvisible(char32_t c) {
    return c == ' ' || c == '+' || c == 0xA0 || c == 0xAD || c == 0x34F || c == 0x61C ||
           c == 0x115F || c == 0x1160 || c == 0x1680 || (c >= 0x17B4 && c <= 0x17B5) ||
           (c >= 0x180B && c <= 0x180F) || (c >= 0x2000 && c <= 0x200F) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || (c >= 0x205F && c <= 0x206F) || c == 0x2800 ||
           c == 0x3000 || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
           c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1D173 && c <= 0x1D17A) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

// The character rules alone, for any text argument: well-formed UTF-8 without controls, "|" or
// direction controls.
constexpr Fault CheckCharacters(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        Utf8Char ch = DecodeUtf8(text, i);
        if (ch.length == 0) return Fault::BrokenUtf8;
        if (IsControl(ch.code)) return Fault::Control;
        if (ch.code == '|') return Fault::Bar;
        if (IsDirectionControl(ch.code)) return Fault::DirectionControl;
        i += ch.length;
    }
    return Fault::None;
}

constexpr bool HasVisible(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        Utf8Char ch = DecodeUtf8(text, i);
        if (ch.length == 0) return true;
        if (!IsInvisible(ch.code)) return true;
        i += ch.length;
    }
    return false;
}

// A player's name: 1 to kMaxNameBytes bytes, the character rules, and something to see.
constexpr Fault CheckName(std::string_view name) {
    if (name.empty()) return Fault::Empty;
    if (name.size() > kMaxNameBytes) return Fault::TooLong;
    if (Fault f = CheckCharacters(name); f != Fault::None) return f;
    return HasVisible(name) ? Fault::None : Fault::Invisible;
}

// The uploaded display text, name "_" tag: the name part (before the last "_", or all of a text
// without one) by CheckName, the tag by the character rules.
constexpr Fault CheckDisplayText(std::string_view text) {
    if (text.size() > kMaxTextBytes) return Fault::TooLong;
    size_t bar = text.rfind('_');
    std::string_view name = bar == std::string_view::npos ? text : text.substr(0, bar);
    std::string_view tag = bar == std::string_view::npos ? std::string_view{} : text.substr(bar + 1);
    if (tag.size() > kMaxPlatformTagBytes) return Fault::TooLong;
    if (Fault f = CheckCharacters(tag); f != Fault::None) return f;
    return CheckName(name);
}

}  // namespace mw::names
