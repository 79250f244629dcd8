/*
 * Holds the speed mode's wave patterns and plays one by its number. Each function picks a shape
 * and its timings and returns the sequence, which the caller then awaits. Hit points and reward
 * are fixed in the shot helpers, so patterns differ only in kind, speed, turn, shape and rhythm.
 */
#include "game/enemies/spawn/SpeedSpawnPatterns.h"

#include "game/enemies/spawn/PatternNotation.h"

namespace mw {
namespace {

using namespace PatternNotation;

// Every speed-mode meteorite has one hit point and no reward; only kind, speed and turn differ.
constexpr Shot Small(int32_t speed) { return {Kind::Small, speed, 1.f, 0, 0.f}; }
constexpr Shot Middle(int32_t speed) { return {Kind::Middle, speed, 1.f, 0, 0.f}; }
constexpr Shot Giant(int32_t speed) { return {Kind::Giant, speed, 1.f, 0, 0.f}; }
constexpr Shot Homing(int32_t speed, float turn) { return {Kind::Homing, speed, 1.f, 0, turn}; }
constexpr Shot Strong(int32_t speed) { return {Kind::StrongHoming, speed, 1.f, 0, 0.f}; }

// Phase 0

Sequence Pattern1(WaveSpawner& m) { return Volley(m, Small(8), 1, {8, 12}, 0.2f, 0.5f); }
// Turning by 45 a step, the third cross falls on the first and the fourth on the second: sixteen
// shots over eight directions.
Sequence Pattern2(WaveSpawner& m) { return Crosses(m, Small(6), Times(4), 0.5f, 0.5f); }
Sequence Pattern3(WaveSpawner& m) { return Pairs(m, Middle(8), {8, 12}, 0.4f, 0.5f); }
Sequence Pattern4(WaveSpawner& m) { return Sweep(m, Small(6), 0.3f, 0.5f); }
Sequence Pattern5(WaveSpawner& m) { return Volley(m, Homing(7, 100), 1, Times(3), 0.4f, 0.5f); }

// Phase 1

Sequence Pattern6(WaveSpawner& m) { return Cluster(m, Small(8), {8, 12}, 0.3f, 0.5f); }
// Six steps of 30 degrees with opposite shots cover twelve evenly spaced angles, a whole ring
// built up pair by pair.
Sequence Pattern7(WaveSpawner& m) { return Turning(m, Small(6), 30, 30, true, Times(6), true, 0.3f, 0.5f); }
Sequence Pattern8(WaveSpawner& m) { return Fan(m, Small(8), 0.5f); }
Sequence Pattern9(WaveSpawner& m) { return Ring(m, Middle(3), 0.5f); }
Sequence Pattern10(WaveSpawner& m) { return AtOnce(m, Strong(1), 2, 0.5f); }

// Phase 2

Sequence Pattern11(WaveSpawner& m) { return Turning(m, Small(6), 20, 30, true, {12, 18}, false, 0.3f, 0.5f); }
Sequence Pattern12(WaveSpawner& m) { return Crosses(m, Homing(6, 100), Times(2), 0.4f, 0.5f); }
// Subtracting 40 centres the five shots on the drawn angle: 90 gives 50, 70, 90, 110 and 130. The
// angle is drawn when the pattern is created.
Sequence Pattern13(WaveSpawner& m) { return Arc(m, Middle(8), m.GetRotation() - 40, 20, 5, 0.5f); }
Sequence Pattern14(WaveSpawner& m) { return Turning(m, Small(7), 20, 30, true, {12, 18}, true, 0.2f, 1); }
// The shortest closing wait: the next wave follows almost at once.
Sequence Pattern15(WaveSpawner& m) { return AtOnce(m, Giant(6), 3, 0.1f); }

using PatternFn = Sequence (*)(WaveSpawner&);
// Order is the numbering: phase 1 with pick 2 is 1 * 5 + 2 = 7, index 6.
constexpr PatternFn kPatterns[SpeedSpawnPatterns::kCount] = {
    Pattern1, Pattern2,  Pattern3,  Pattern4,  Pattern5,  Pattern6,  Pattern7,  Pattern8,
    Pattern9, Pattern10, Pattern11, Pattern12, Pattern13, Pattern14, Pattern15,
};

}  // namespace

Sequence SpeedSpawnPatterns::Play(WaveSpawner& spawner, int32_t number) {
    if (number < 1 || number > kCount) return Closing(spawner, 1);
    return kPatterns[number - 1](spawner);
}

}  // namespace mw
