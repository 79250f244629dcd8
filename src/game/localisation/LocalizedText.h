// One look-up's answer: the text to show and the font entry the text widget switches to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mw {

struct LocalizedText {
    std::string text;
    // Index into the font table (0 English, 3 Japanese, 2 Korean); none leaves the widget's font as it is.
    std::optional<int32_t> fontIndex;
};

}  // namespace mw
