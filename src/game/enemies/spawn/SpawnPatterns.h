// The original mode's twenty-eight wave patterns, four phases of seven, each a timed sequence.
#pragma once

#include <cstdint>

#include "engine/Sequence.h"
#include "game/enemies/spawn/WaveSpawner.h"

namespace mw {

class SpawnPatterns {
public:
    static constexpr int32_t kCount = 28;
    static constexpr int32_t kPerPhase = 7;

    // Pattern `number` (1 to 28) as a sequence that spawns through `spawner` and ends after its
    // closing wait. `spawner` must outlive the sequence. An unknown number only waits D.
    static Sequence Play(WaveSpawner& spawner, int32_t number);

    // The pattern number for a phase (0 to 3) and a pick within it (1 to 7).
    static constexpr int32_t Number(int32_t phase, int32_t k) { return phase * kPerPhase + k; }
};

}  // namespace mw
