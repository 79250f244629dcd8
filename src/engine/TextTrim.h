// Blanks around a line of a text file or a protocol head: spaces, tabs and a carriage return left
// by Windows line ends.
//
// Contract: the result is a view into the argument, valid as long as the text it came from; blanks
// inside the line are kept.
#pragma once

#include <string_view>

namespace mw {

inline std::string_view TrimBlanks(std::string_view text) {
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

}  // namespace mw
