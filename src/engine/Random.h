// The one seeded random source of the game: every draw goes through it so a seed repeats a game.
#pragma once

#include <cstdint>

namespace mw {

class Random {
public:
    static void Seed(uint64_t seed);
    // Integer from a to b, both ends included (a > b swaps them).
    static int32_t Range(int32_t a, int32_t b);
    // Float uniform over the closed interval [a, b].
    static float Range(float a, float b);
    // Uniform float in [0, 1].
    static float Value();
    // A chance roll: succeeds when a uniform draw from [0, 1] is strictly below chance.
    static bool Chance(float chance);
    static uint32_t NextUInt();

private:
    static uint64_t Next();
};

}  // namespace mw
