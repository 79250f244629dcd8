// The speed mode's fifteen wave patterns, three phases of five, each a timed sequence.
#pragma once

#include "game/enemies/spawn/PatternNotation.h"

namespace mw {

class SpeedSpawnPatterns : public PatternTable<15, 5> {
public:
    // Pattern `number` (1 to 15), as the original mode's table plays its own.
    static Sequence Play(WaveSpawner& spawner, int32_t number);
};

}  // namespace mw
