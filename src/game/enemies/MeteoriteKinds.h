// The registry of meteorite kinds: each kind's movement, picture list and the pools that hold it
// in each play stream. The wave notation, both spawn directors, the scene's pools and the bot
// iterate it, so a new kind is an enumerator, an entry and its pools.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace mw {

class MeteoriteBase;

enum class MeteoriteKind : int32_t { Small, Middle, Giant, Homing, StrongHoming, Count };
inline constexpr size_t kMeteoriteKindCount = static_cast<size_t>(MeteoriteKind::Count);

// Which of a director's picture lists a kind draws from.
enum class MeteoriteSprites : int32_t { Small, Middle, Giant };

// One spawn as a director orders it.
struct SpawnOrder {
    Vec3 at;                              // the ring's point at `rotation`
    float rotation = 0.f;                 // degrees
    int32_t speed = 0;                    // world units per second
    float rotateSpeed = 0.f;              // homing kinds only
    bool homing = false;                  // turned by rotation + headingLow..headingHigh
    int32_t headingLow = 0, headingHigh = 0;
    float hp = 1.f;
    int32_t exp = 0;                      // score and experience (original mode only)
    std::span<const std::string> sprites;  // one is drawn from the looks stream
};

// A kind's pool in one play stream.
struct KindPool {
    // Takes one from the pool, sets it up and activates it; nothing when the pool is missing or empty.
    void (*make)(const SpawnOrder&) = nullptr;
    // Appends every live one.
    void (*live)(std::vector<MeteoriteBase*>&) = nullptr;
};

struct MeteoriteKindEntry {
    MeteoriteKind kind;
    std::string_view name;
    // Homing kinds start turned by rotation + an integer from headingLow to headingHigh (degrees)
    // and turn at a speed; the others fly straight at the planet.
    bool homing;
    int32_t headingLow, headingHigh;
    MeteoriteSprites sprites;
    KindPool original, speed, tutorial;  // tutorial: only what its script spawns
};

// Every kind, in enumerator order.
std::span<const MeteoriteKindEntry> MeteoriteKinds();
const MeteoriteKindEntry& KindOf(MeteoriteKind kind);
// Every live meteorite of every kind and pool, in registry order.
void LiveMeteorites(std::vector<MeteoriteBase*>& out);

}  // namespace mw
