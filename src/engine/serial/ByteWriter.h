// Appends little-endian primitives and 7-bit length-prefixed UTF-8 strings to a byte buffer.
//
// Contract: the writer owns its buffer; `bytes()` is a view valid until the next write, `Take()`
// hands the buffer over and leaves the writer empty. Strings are written as given; the caller makes
// sure they are UTF-8.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace mw {

class ByteWriter {
public:
    void WriteByte(uint8_t v) { bytes_.push_back(v); }
    void WriteInt32(int32_t v);
    void WriteSingle(float v);
    void Write7BitLength(uint32_t length);
    void WriteLengthPrefixedString(std::string_view utf8);

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace mw
