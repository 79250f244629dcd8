// A bounded cursor over untrusted bytes: every read checks what is left and fails instead of overrunning.
//
// Contract: the reader views bytes it does not own, which must outlive it; a failed read moves
// nothing, so a caller can report where the damage starts. It never throws and never reads past the
// end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace mw {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t offset() const { return offset_; }
    size_t remaining() const { return bytes_.size() - offset_; }

    // Each read returns false and leaves the cursor where it was when the bytes run out.
    bool ReadByte(uint8_t& out);
    bool ReadInt32(int32_t& out);  // little-endian
    bool ReadSingle(float& out);   // IEEE 754 single, little-endian
    bool ReadBytes(size_t count, std::span<const uint8_t>& out);

    // A 7-bit encoded length (at most five bytes, at most INT32_MAX); false when malformed or truncated.
    bool Read7BitLength(uint32_t& out);
    // A 7-bit length prefix then that many UTF-8 bytes; false when the prefix is malformed or longer than
    // what is left. Invalid UTF-8 is kept readable: each bad sequence becomes U+FFFD.
    bool ReadLengthPrefixedString(std::string& out);

private:
    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
};

}  // namespace mw
