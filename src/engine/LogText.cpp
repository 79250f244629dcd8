/*
 * Scans bytes rather than code points, since the bytes of multi-byte UTF-8 characters all lie
 * above the ASCII controls.
 */
#include "engine/LogText.h"

#include <cstdio>

namespace mw {

std::string LogEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto hex = [&out](unsigned char byte) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", byte);
        out += buf;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) {
            hex(byte);
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // U+009B arrives as C2 9B and leaves as \xC2\x9B; the increment consumes the second
            // byte. C2 A9 falls outside the range and is copied.
            hex(byte);
            hex(static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace mw
