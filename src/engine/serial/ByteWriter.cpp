// Appends little-endian primitives and length-prefixed strings to a byte buffer.
#include "engine/serial/ByteWriter.h"

#include <bit>

namespace mw {

// Lays values out byte by byte at the end of one buffer, least significant byte first whatever the
// machine's own byte order.
void ByteWriter::WriteInt32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void ByteWriter::WriteSingle(float v) { WriteInt32(std::bit_cast<int32_t>(v)); }

void ByteWriter::Write7BitLength(uint32_t length) {
    // Low seven bits go first and 0x80 marks that more follow: 300 gives 0xAC, then 0x02.
    while (length >= 0x80) {
        bytes_.push_back(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    bytes_.push_back(static_cast<uint8_t>(length));
}

void ByteWriter::WriteLengthPrefixedString(std::string_view utf8) {
    Write7BitLength(static_cast<uint32_t>(utf8.size()));
    bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
}

}  // namespace mw
