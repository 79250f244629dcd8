// Fits a text into its box: the pixel size to draw it at and its lines. Lines break where the
// text's language allows (spaces; between kana and kanji, but never inside a katakana word, before
// a small kana or a closing mark, nor after an opening one); a box one line high keeps one line and
// the size shrinks until the line fits. A taller box shrinks its text rather than cut a word that
// is too long for a line; only if no size keeps every word whole is one cut.
//
// Contract: pure given its measure, which it calls many times and must be cheap and deterministic;
// the result is the caller's. The same text, box and font give the same lines on every backend that
// measures alike, which is what the fit tests in three languages rely on.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

struct TextFit {
    int pixels = 0;  // line height the text is drawn at
    std::vector<std::string> lines;
};

class TextLayout {
public:
    // Width in pixels of a run of UTF-8 text at a line height in pixels.
    using Measure = std::function<float(std::string_view text, int pixels)>;

    // Smallest line height a text shrinks to; below it, it overflows its box instead.
    static constexpr int kMinPixels = 8;

    // `fontSize`: the line height asked for (rounded to whole pixels). The box is `width` by
    // `height` pixels; a box less than two lines high at the size asked holds one line.
    static TextFit Fit(std::string_view text, float width, float height, float fontSize, const Measure& measure);
    // The lines of `text` at `pixels`, each no wider than `width` where a break allows it. A word
    // wider than `width` is cut between characters; `wordCut`, if given, tells whether one was.
    static std::vector<std::string> Break(std::string_view text, float width, int pixels, const Measure& measure,
                                          bool* wordCut = nullptr);
    // Whether a line may end between two code points.
    static bool MayBreakBetween(char32_t before, char32_t after);
};

}  // namespace mw
