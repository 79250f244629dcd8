// A line or block of text inside a UI rect, in one of the pixel fonts.
//
// Contract: the text is laid out when drawn, from the current string, font and rect; changing any
// of them shows at the next draw. The font names one of the fonts the backends carry.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace mw {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    // "unifont" (Latin, hangul) or "unifont_jp" (kana, kanji).
    std::string font = "unifont";
    // Pixel height of one line in canvas units; drawn at a whole multiple of the font's own size.
    float fontSize = 16;
    TextAlign alignment = TextAlign::MiddleCenter;

    void Collect(std::vector<DrawCommand>& out, const std::optional<Rect>& clip, const Affine& world) override;
};

}  // namespace mw
