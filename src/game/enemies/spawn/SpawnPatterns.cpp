/*
 * Holds the original mode's wave patterns as small functions and plays one by its number. Most
 * functions only choose a shape, a shot and timings, and return the shape's sequence; one writes
 * its own steps. Speeds, hit points and delays are multiples of the spawner's base values, so the
 * same pattern gets harder as those change. The table's order ties each function to its number and
 * thereby to its phase.
 */
#include "game/enemies/spawn/SpawnPatterns.h"

#include "engine/Random.h"
#include "game/enemies/spawn/PatternNotation.h"

namespace mw {
namespace {

using namespace PatternNotation;

constexpr Shot Small(int32_t speed, float hp, int32_t reward) { return {Kind::Small, speed, hp, reward, 0.f}; }
constexpr Shot Middle(int32_t speed, float hp, int32_t reward) { return {Kind::Middle, speed, hp, reward, 0.f}; }
constexpr Shot Giant(int32_t speed, float hp, int32_t reward) { return {Kind::Giant, speed, hp, reward, 0.f}; }
constexpr Shot Homing(int32_t speed, float turn) { return {Kind::Homing, speed, 1.f, 5, turn}; }
constexpr Shot Strong(int32_t speed) { return {Kind::StrongHoming, speed, 1.f, 5, 0.f}; }

// Phase 0

Sequence Pattern1(WaveSpawner& m) { return Volley(m, Small(3, 1, 4), 1, {3, 6}, 0.5f, 1); }
Sequence Pattern2(WaveSpawner& m) { return Pairs(m, Small(5, 1, 4), Times(4), 0.7f, 1); }
Sequence Pattern3(WaveSpawner& m) {
    // The start is capped so the third meteorite stays inside the arc (149 or 329).
    const int32_t a = Coin() ? Random::Range(30, 109) : Random::Range(210, 289);
    // This is a plain function, so the start is drawn when the pattern is created, not when its
    // sequence first runs. A start of 109 gives shots at 109, 129 and 149.
    return Arc(m, Small(6, 1, 4), a, 20, 3, 1);
}
Sequence Pattern4(WaveSpawner& m) { return Volley(m, Small(8, 0.1f, 2), 1, {8, 12}, 0.2f, 1); }
Sequence Pattern5(WaveSpawner& m) { return Sweep(m, Small(3, 1, 2), 0.4f, 1); }
Sequence Pattern6(WaveSpawner& m) { return Volley(m, Homing(6, 60), 1, Times(4), 0.4f, 1); }
Sequence Pattern7(WaveSpawner& m) { return AtOnce(m, Middle(2, 12, 8), 1, 0.5f); }

// Phase 1

Sequence Pattern8(WaveSpawner& m) { return Turning(m, Small(6, 1, 2), 30, 30, true, Times(6), true, 0.4f, 1); }
Sequence Pattern9(WaveSpawner& m) { return Cluster(m, Small(6, 1, 3), {8, 12}, 0.4f, 1); }
Sequence Pattern10(WaveSpawner& m) { return AtOnce(m, Homing(6, 40), 2, 0.5f); }
Sequence Pattern11(WaveSpawner& m) { return Fan(m, Small(3, 1, 3), 1); }
Sequence Pattern12(WaveSpawner& m) { return AtOnce(m, Strong(5), 2, 1); }
Sequence Pattern13(WaveSpawner& m) { return Volley(m, Middle(2, 12, 8), 1, {2, 4}, 0.5f, 0.5f); }
Sequence Pattern14(WaveSpawner& m) { return AtOnce(m, Giant(1, 32, 20), 1, 0.5f); }

// Phase 2

Sequence Pattern15(WaveSpawner& m) { return Crosses(m, Small(4, 1, 4), Times(4), 0.5f, 1); }
// The step limit is redrawn before every step, so {6, 8} does not weigh its lengths equally. Six
// steps are certain; with even draws a seventh follows two times in three and an eighth then one
// time in three, giving 6, 7 or 8 steps with chances 3/9, 4/9 and 2/9.
Sequence Pattern16(WaveSpawner& m) { return Turning(m, Small(4, 1, 2), 10, 30, true, {6, 8}, true, 0.3f, 1); }
Sequence Pattern17(WaveSpawner& m) { return Volley(m, Small(4, 0.8f, 3), 1, {8, 12}, 0.4f, 1); }
Sequence Pattern18(WaveSpawner& m) { return Volley(m, Homing(6, 40), 3, Times(2), 0.5f, 1); }
Sequence Pattern19(WaveSpawner& m) { return Pairs(m, Strong(5), {2, 4}, 0.5f, 1); }
Sequence Pattern20(WaveSpawner& m) { return Volley(m, Middle(2, 12, 8), 1, Times(4), 0.5f, 0.5f); }
Sequence Pattern21(WaveSpawner& m) { return AtOnce(m, Giant(1, 32, 20), 2, 0.5f); }

// Phase 3

Sequence Pattern22(WaveSpawner& m) { return Turning(m, Small(5, 0.1f, 2), 30, 30, false, Times(18), true, 0.3f, 1); }
Sequence Pattern23(WaveSpawner& m) { return Ring(m, Small(6, 0.1f, 1), 1); }

Sequence Pattern24(WaveSpawner& m) {
    Wait step(0.5f);
    const Shot shot = Small(5, 0.1f, 2);
    // Two spirals mirrored across the horizontal axis, from the right or from the left.
    bool fromRight = Coin();
    for (int32_t i = 0; i < 18; ++i) {
        // Each pair adds up to 360, which makes the two shots mirror images: from the right 20 and
        // 340, then 50 and 310. Angles may pass 360 or fall below 0 (the last pair is 530 and
        // -170), so they must only be used where a full turn makes no difference.
        int32_t a = fromRight ? 20 + 30 * i : 160 - 30 * i;
        int32_t b = fromRight ? 340 - 30 * i : 200 + 30 * i;
        Fire(m, shot, static_cast<float>(a));
        Fire(m, shot, static_cast<float>(b));
        co_await step;
    }
    // D is read here, after the last step, so a change during the pattern already counts.
    co_await Wait(m.DelayUnit());
}

Sequence Pattern25(WaveSpawner& m) { return AtOnce(m, Homing(8, 30), 6, 1); }
Sequence Pattern26(WaveSpawner& m) { return Volley(m, Strong(4), 1, {4, 6}, 0.5f, 1); }
Sequence Pattern27(WaveSpawner& m) { return AtOnce(m, Middle(3, 8, 6), 4, 1); }
Sequence Pattern28(WaveSpawner& m) { return AtOnce(m, Giant(1, 20, 15), 3, 0.5f); }

using PatternFn = Sequence (*)(WaveSpawner&);
// The entry for a number sits at number - 1: phase 2 with pick 3 is 2 * 7 + 3 = 17, index 16.
// Moving an entry can therefore move its pattern to another phase.
constexpr PatternFn kPatterns[SpawnPatterns::kCount] = {
    Pattern1,  Pattern2,  Pattern3,  Pattern4,  Pattern5,  Pattern6,  Pattern7,
    Pattern8,  Pattern9,  Pattern10, Pattern11, Pattern12, Pattern13, Pattern14,
    Pattern15, Pattern16, Pattern17, Pattern18, Pattern19, Pattern20, Pattern21,
    Pattern22, Pattern23, Pattern24, Pattern25, Pattern26, Pattern27, Pattern28,
};

// A list shorter than kCount would compile, with its tail filled with null pointers; this check
// turns that into a build error.
constexpr bool EveryNumberHasAPattern() {
    for (PatternFn f : kPatterns)
        if (!f) return false;
    return true;
}
static_assert(EveryNumberHasAPattern(), "kPatterns needs a function for every number up to kCount");

}  // namespace

Sequence SpawnPatterns::Play(WaveSpawner& spawner, int32_t number) {
    // The range is tested before the table is indexed, since 0 would give index -1.
    if (number < 1 || number > kCount) return Closing(spawner, 1);
    return kPatterns[number - 1](spawner);
}

}  // namespace mw
