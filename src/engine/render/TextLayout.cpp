#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace mw {

namespace {

struct CodePoint {
    char32_t c;
    size_t begin, end;  // byte range in the text
};

std::vector<CodePoint> Decode(std::string_view s) {
    std::vector<CodePoint> out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        if (i + static_cast<size_t>(n) > s.size()) n = 1;
        char32_t c = n == 1 ? b : (b & (0x7f >> n));
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3f);
        out.push_back({c, i, i + static_cast<size_t>(n)});
        i += static_cast<size_t>(n);
    }
    return out;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Kana, kanji and the CJK marks: a line may break between any two of them.
bool IsCjk(char32_t c) {
    return (c >= 0x3000 && c <= 0x30ff) || (c >= 0x3400 && c <= 0x4dbf) || (c >= 0x4e00 && c <= 0x9fff) ||
           (c >= 0xf900 && c <= 0xfaff) || (c >= 0xff00 && c <= 0xffef) || (c >= 0x31f0 && c <= 0x31ff);
}

// Marks a line must not start with: closing brackets and punctuation, small kana, the long
// vowel and iteration marks.
bool NoLineStart(char32_t c) {
    static const std::u32string marks =
        U")]}>,.!?:;%\u3001\u3002\uff0c\uff0e\u30fb\uff1a\uff1b\uff1f\uff01\u30fc\uff09\u300d\u300f\u3011\u3015\u3009"
        U"\u300b\u3019\u3017\u301f\u2019\u201d\u309d\u309e\u30fd\u30fe\u3005\u303b\u301c\uff5e\u2026\u2025"
        U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308e\u3095\u3096"
        U"\u30a1\u30a3\u30a5\u30a7\u30a9\u30c3\u30e3\u30e5\u30e7\u30ee\u30f5\u30f6";
    return marks.find(c) != std::u32string::npos || (c >= 0x31f0 && c <= 0x31ff);
}

// Marks a line must not end with: opening brackets.
bool NoLineEnd(char32_t c) {
    static const std::u32string marks = U"([{<\uff08\u300c\u300e\u3010\u3014\u3008\u300a\u3018\u3016\u301d\u2018\u201c";
    return marks.find(c) != std::u32string::npos;
}

// Hiragana and katakana: a text with them is Japanese.
bool IsKana(char32_t c) { return c >= 0x3041 && c <= 0x30ff; }

// A letter of a katakana word (the long vowel and iteration marks included, the middle dot not):
// a word such as a loan word is kept on one line where it fits, as a Latin word is.
bool IsKatakanaLetter(char32_t c) {
    return (c >= 0x30a1 && c <= 0x30fa) || (c >= 0x30fc && c <= 0x30fe) || (c >= 0x31f0 && c <= 0x31ff) ||
           (c >= 0xff66 && c <= 0xff9f);
}

// Where a word too long for its line may be cut: anywhere the marks allow, inside a katakana word too.
bool MayCutBetween(char32_t before, char32_t after) {
    if (NoLineStart(after) || NoLineEnd(before)) return false;
    if (IsSpace(before)) return true;
    return IsCjk(before) || IsCjk(after);
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// The zero-width space marks where a Japanese text may break between its phrases; it is never drawn.
constexpr char32_t kPhraseMark = 0x200b;
constexpr std::string_view kPhraseMarkUtf8 = "\xE2\x80\x8B";

std::string WithoutPhraseMarks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, kPhraseMarkUtf8.size(), kPhraseMarkUtf8) == 0) {
            i += kPhraseMarkUtf8.size();
            continue;
        }
        out += s[i++];
    }
    return out;
}

}  // namespace

bool TextLayout::MayBreakBetween(char32_t before, char32_t after) {
    return MayCutBetween(before, after) && !(IsKatakanaLetter(before) && IsKatakanaLetter(after));
}

std::vector<std::string> TextLayout::Break(std::string_view text, float width, int pixels, const Measure& measure,
                                           bool* wordCut) {
    if (wordCut) *wordCut = false;
    std::vector<std::string> lines;
    size_t paragraph = 0;
    while (paragraph <= text.size()) {
        size_t nl = text.find('\n', paragraph);
        std::string_view para = text.substr(paragraph, nl == std::string_view::npos ? std::string_view::npos : nl - paragraph);
        std::vector<CodePoint> cps = Decode(para);
        const size_t n = cps.size();
        auto line = [&](size_t from, size_t to) {
            return WithoutPhraseMarks(Trimmed(para.substr(cps[from].begin, cps[to - 1].end - cps[from].begin)));
        };
        // A paragraph whose phrases are marked breaks only at its marks and spaces; a phrase too
        // long for a line is cut between characters. Japanese written with spaces between its
        // phrases is marked by them.
        const bool phrased = para.find(kPhraseMarkUtf8) != std::string_view::npos ||
                             (para.find(' ') != std::string_view::npos &&
                              std::any_of(cps.begin(), cps.end(), [](const CodePoint& p) { return IsKana(p.c); }));
        auto mayBreak = [&](size_t i) {
            const char32_t before = cps[i - 1].c, after = cps[i].c;
            if (!phrased) return MayBreakBetween(before, after);
            return (before == kPhraseMark || IsSpace(before) || IsSpace(after)) && !NoLineStart(after) && !NoLineEnd(before);
        };
        size_t start = 0;  // code point where the current line starts
        while (start < n) {
            // The longest line up to an allowed break that still fits.
            size_t best = 0;
            for (size_t i = start + 1; i <= n; ++i) {
                if (i < n && !mayBreak(i)) continue;
                if (measure(line(start, i), pixels) > width + 0.01f) break;
                best = i;
            }
            if (best == 0) {
                // Not even the first word fits: it is cut between characters, but never before
                // a mark that cannot start a line; if no cut can fit, the word runs over.
                for (size_t k = start + 1; k < n && measure(line(start, k), pixels) <= width + 0.01f; ++k)
                    if (!NoLineStart(cps[k].c)) best = k;
                if (best == 0) {
                    best = start + 1;
                    while (best < n && !MayCutBetween(cps[best - 1].c, cps[best].c)) ++best;
                }
                // In a marked paragraph the cut is the way a long phrase is shown, not a reason to shrink.
                if (wordCut && !phrased && best < n && !mayBreak(best)) *wordCut = true;
            }
            lines.emplace_back(line(start, best));
            start = best;
            while (start < n && (IsSpace(cps[start].c) || cps[start].c == kPhraseMark)) ++start;
        }
        if (cps.empty()) lines.emplace_back();
        if (nl == std::string_view::npos) break;
        paragraph = nl + 1;
    }
    return lines;
}

TextFit TextLayout::Fit(std::string_view text, float width, float height, float fontSize, const Measure& measure) {
    TextFit fit;
    int pixels = std::max(1, static_cast<int>(std::lround(fontSize)));
    const int smallest = std::min(pixels, kMinPixels);
    // A box one line high at the size asked is a label: it keeps one line while it shrinks.
    const bool label = (height + 0.5f) / static_cast<float>(pixels) < 2.f;
    // The largest size that fits only by cutting a word: taken if no smaller size keeps every word whole.
    TextFit cut;
    for (;; --pixels) {
        int room = label ? 1 : static_cast<int>(std::floor((height + 0.5f) / static_cast<float>(pixels)));
        bool fits = true;
        std::vector<std::string> lines;
        if (room == 1 && text.find('\n') == std::string_view::npos) {
            lines.emplace_back(WithoutPhraseMarks(Trimmed(text)));
            fits = measure(lines.back(), pixels) <= width + 0.01f;
        } else {
            bool wordCut = false;
            lines = Break(text, width, pixels, measure, &wordCut);
            fits = static_cast<int>(lines.size()) <= room;
            for (const std::string& l : lines) fits = fits && measure(l, pixels) <= width + 0.01f;
            if (fits && wordCut) {
                if (cut.pixels == 0) cut = {pixels, lines};
                fits = false;
            }
        }
        if (fits || pixels <= smallest) {
            if (!fits && cut.pixels > 0) return cut;
            fit.pixels = pixels;
            fit.lines = std::move(lines);
            return fit;
        }
    }
}

}  // namespace mw
