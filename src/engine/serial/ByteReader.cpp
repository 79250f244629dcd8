// A bounded cursor over untrusted bytes.
#include "engine/serial/ByteReader.h"

#include <bit>
#include <limits>

namespace mw {

namespace {

// Appends the bytes as UTF-8, replacing each maximal invalid subsequence with U+FFFD.
void AppendSanitisedUtf8(std::span<const uint8_t> in, std::string& out) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    // Enough for valid text; a single bad byte becomes three, so the string may still grow.
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        const uint8_t b0 = in[i];
        if (b0 < 0x80) {
            out.push_back(static_cast<char>(b0));
            ++i;
            continue;
        }
        // Stays 0 for bytes that cannot start a character: 80 to BF, C0, C1 and F5 upwards.
        size_t need = 0;
        uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            need = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            need = 3;
            if (b0 == 0xE0) lo = 0xA0;  // overlong
            if (b0 == 0xED) hi = 0x9F;  // surrogates
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            need = 4;
            if (b0 == 0xF0) lo = 0x90;  // overlong
            if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
        }
        // Counts the leading bytes that fit. E2 82 41 gives 2 of 3, so one replacement covers E2
        // 82 and the 41 is read afresh as "A".
        size_t good = need == 0 ? 0 : 1;
        if (need != 0 && i + 1 < in.size() && in[i + 1] >= lo && in[i + 1] <= hi) {
            good = 2;
            while (good < need && i + good < in.size() && in[i + good] >= 0x80 && in[i + good] <= 0xBF) ++good;
        }
        if (need != 0 && good == need) {
            out.append(reinterpret_cast<const char*>(&in[i]), need);
            i += need;
        } else {
            out.append(kReplacement);
            // Moves on by at least one byte, so the loop ends on any input.
            i += good == 0 ? 1 : good;
        }
    }
}

}  // namespace

bool ByteReader::ReadByte(uint8_t& out) {
    if (remaining() < 1) return false;
    out = bytes_[offset_++];
    return true;
}

bool ByteReader::ReadInt32(int32_t& out) {
    if (remaining() < 4) return false;
    uint32_t v = 0;
    // The lowest byte comes first whatever the machine's own order: 01 02 00 00 reads as 513.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[offset_ + i]) << (8 * i);
    offset_ += 4;
    out = static_cast<int32_t>(v);
    return true;
}

bool ByteReader::ReadSingle(float& out) {
    int32_t bits = 0;
    if (!ReadInt32(bits)) return false;
    // Takes the bits unchanged, so NaN and infinities come through and are the caller's to check.
    out = std::bit_cast<float>(bits);
    return true;
}

bool ByteReader::ReadBytes(size_t count, std::span<const uint8_t>& out) {
    if (remaining() < count) return false;
    // A view into the reader's bytes, not a copy: it is good only as long as they are.
    out = bytes_.subspan(offset_, count);
    offset_ += count;
    return true;
}

// Seven bits a byte, lowest first, with the top bit meaning more follow: AC 02 is 44 + 2 * 128 =
// 300. On failure the cursor goes back to the start.
bool ByteReader::Read7BitLength(uint32_t& out) {
    const size_t start = offset_;
    uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
        uint8_t b = 0;
        if (!ReadByte(b)) break;
        if (i == 4) {
            // The fifth byte carries the top bits of a 31-bit length and never continues.
            if (b > 0x07) break;
            // The four bytes before gave 28 bits, so 07 here reaches at most 2^31 - 1.
            out = value | (static_cast<uint32_t>(b) << 28);
            return true;
        }
        value |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) {
            out = value;
            return true;
        }
    }
    offset_ = start;
    return false;
}

bool ByteReader::ReadLengthPrefixedString(std::string& out) {
    const size_t start = offset_;
    uint32_t length = 0;
    std::span<const uint8_t> raw;
    if (!Read7BitLength(length) || !ReadBytes(length, raw)) {
        // The length may have been read before the bytes ran short, so the cursor is put back in
        // front of it. The output is untouched in that case.
        offset_ = start;
        return false;
    }
    out.clear();
    // The length prefix counts raw bytes; with replacements the result can be up to three times as
    // long.
    AppendSanitisedUtf8(raw, out);
    return true;
}

}  // namespace mw
