#include "engine/Random.h"

#include <utility>

namespace mw {

namespace {
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// splitmix64: spreads a seed over the generator's state.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The look stream's seed: the game seed mixed with a constant of its own, so the two streams start
// far apart for every seed.
uint64_t LookSeed(uint64_t seed) {
    uint64_t x = seed ^ 0x6C6F6F6B73ull;
    return SplitMix(x);
}
}  // namespace

// Before any seed, play starts from the fixed state it always has; a test that never seeds still
// repeats itself.
RandomStream Random::FirstPlayStream() {
    RandomStream s;
    s.state_[0] = 0x9E3779B97F4A7C15ull;
    s.state_[1] = 0xBF58476D1CE4E5B9ull;
    s.state_[2] = 0x94D049BB133111EBull;
    s.state_[3] = 1;
    return s;
}
RandomStream Random::play_ = Random::FirstPlayStream();
RandomStream Random::looks_{LookSeed(0)};

void Random::Reset() {
    play_ = FirstPlayStream();
    looks_.Seed(LookSeed(0));
}

void Random::Seed(uint64_t seed) {
    play_.Seed(seed);
    looks_.Seed(LookSeed(seed));
}

void RandomStream::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& s : state_) s = SplitMix(x);
}

// xoshiro256**: fast, well distributed, identical on every platform.
uint64_t RandomStream::Next() {
    uint64_t* s = state_;
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

uint32_t RandomStream::NextUInt() { return static_cast<uint32_t>(Next() >> 32); }

int32_t RandomStream::Range(int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Next(); while (r >= limit);
    return static_cast<int32_t>(a + static_cast<int64_t>(r % span));
}

float RandomStream::Value() {
    // 24 bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float RandomStream::Range(float a, float b) {
    float v = a + (b - a) * Value();
    // Rounding may step just past an end.
    if (a <= b) return v < a ? a : (v > b ? b : v);
    return v < b ? b : (v > a ? a : v);
}

bool RandomStream::Chance(float chance) { return Value() < chance; }

}  // namespace mw
