// A small replay this build plays, for tests of where replays are kept and offered.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Version.h"
#include "game/replay/ReplayFile.h"

namespace mw::test {

// A replay of `scene` with no frames; `seed` tells one from another.
inline std::vector<uint8_t> ReplayBytes(int32_t scene, uint64_t seed = 1) {
    ReplayFile f;
    f.gameVersion = kGameVersion;
    f.scene = scene;
    f.seed = seed;
    return f.Encode();
}

}  // namespace mw::test
