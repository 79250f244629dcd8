// The game's seeded random sources: one for what affects play, one for what only changes the look,
// so a seed repeats a game whatever the effects draw.
//
// Contract: main thread only. The play stream's draws are part of every seed's game and of its
// replays: anything that can change what happens draws from it, in the same order on every build,
// and nothing else may (a look, a sound, a tip draws from Looks()). Runtime::ResetAll calls Reset,
// so each run or test starts from the same streams; a RandomStream copy is a value the holder owns.
#pragma once

#include <cstdint>

namespace mw {

// One seeded xoshiro256** sequence.
class RandomStream {
public:
    explicit RandomStream(uint64_t seed) { Seed(seed); }

    void Seed(uint64_t seed);
    // Integer from a to b, both ends included (a > b swaps them).
    int32_t Range(int32_t a, int32_t b);
    // Float uniform over the closed interval [a, b].
    float Range(float a, float b);
    // Uniform float in [0, 1].
    float Value();
    // A chance roll: succeeds when a uniform draw from [0, 1] is strictly below chance.
    bool Chance(float chance);
    uint32_t NextUInt();
    uint64_t Fingerprint() const { return state_[0] ^ (state_[1] << 1) ^ (state_[2] << 2) ^ (state_[3] << 3); }

private:
    RandomStream() = default;
    friend class Random;
    uint64_t Next();
    uint64_t state_[4];
};

// The static calls draw from the play stream: spawns, headings, skill offers, chances, drops,
// anything that can change what happens in a game. `Looks()` is for draws that only change how it
// looks or sounds (camera shake, effect turns and places, decorations, picture variants, tips).
class Random {
public:
    // Seeds the play stream with `seed` and the look stream with a value derived from it.
    static void Seed(uint64_t seed);
    // Both streams as they stand before any seed (Runtime::ResetAll: a new run starts alike).
    static void Reset();

    static int32_t Range(int32_t a, int32_t b) { return play_.Range(a, b); }
    static float Range(float a, float b) { return play_.Range(a, b); }
    static float Value() { return play_.Value(); }
    static bool Chance(float chance) { return play_.Chance(chance); }
    static uint32_t NextUInt() { return play_.NextUInt(); }

    static RandomStream& Looks() { return looks_; }
    // A digest of where the play stream stands: two runs that drew the same play draws agree.
    static uint64_t PlayFingerprint() { return play_.Fingerprint(); }
    // The play stream as it stands, to put back after something reseeded it for a while.
    static RandomStream PlayStream() { return play_; }
    static void RestorePlayStream(const RandomStream& stream) { play_ = stream; }

private:
    static RandomStream FirstPlayStream();
    static RandomStream play_;
    static RandomStream looks_;
};

}  // namespace mw
