// The original mode's twenty-eight wave patterns, four phases of seven, each a timed sequence.
#pragma once

#include "game/enemies/spawn/PatternNotation.h"

namespace mw {

class SpawnPatterns : public PatternTable<28, 7> {
public:
    // Pattern `number` (1 to 28) as a sequence that spawns through `spawner` and ends after its
    // closing wait. `spawner` must outlive the sequence. An unknown number only waits D.
    static Sequence Play(WaveSpawner& spawner, int32_t number);
};

}  // namespace mw
