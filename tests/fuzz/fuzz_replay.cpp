// Feeds arbitrary bytes to the replay reader, as they are and with their closing CRC made to match
// (so mutations reach the reader behind the check); a replay it reads must survive a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/Log.h"
#include "game/replay/ReplayFile.h"

namespace {
void Check(std::span<const uint8_t> bytes) {
    mw::ReplayRead read = mw::ReplayFile::Decode(bytes);
    if (!read.file) {
        if (read.error.empty()) std::abort();
        return;
    }
    mw::ReplayRead again = mw::ReplayFile::Decode(read.file->Encode());
    if (!again.file || !(*again.file == *read.file)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mw::Log::SetQuiet(true);
    Check({data, size});
    if (size < 4) return 0;
    std::vector<uint8_t> fixed(data, data + size);
    const uint32_t crc = mw::ReplayFile::Crc32(std::span<const uint8_t>(fixed).first(size - 4));
    for (int i = 0; i < 4; ++i) fixed[size - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
    Check(fixed);
    return 0;
}
