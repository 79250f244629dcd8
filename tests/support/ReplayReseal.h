// Edits to a replay's bytes that get past its check sum, so a test reaches the checks behind the
// reader's (the version, the game's own checksums).
#pragma once

#include <cstdint>
#include <string>

namespace mw::test {

// The replay's check sum again after an edit (CRC-32, the zlib polynomial, of all but its last 4
// bytes).
inline void Reseal(std::string& replay) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i + 4 < replay.size(); ++i) {
        crc ^= static_cast<uint8_t>(replay[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    for (int k = 0; k < 4; ++k) replay[replay.size() - 4 + k] = static_cast<char>(crc >> (8 * k));
}

// The same game as another build's: the build's version follows the magic, the format and its
// length byte, and one of its characters changes.
inline std::string AsAnotherBuild(std::string replay) {
    if (replay.size() > 16) {
        replay[10] = replay[10] == '1' ? '2' : '1';
        Reseal(replay);
    }
    return replay;
}

}  // namespace mw::test
