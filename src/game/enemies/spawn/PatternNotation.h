// The notation both spawn directors write their wave patterns in: a shot (a kind of meteorite with
// its speed as a multiple of S, hit points as a multiple of H, reward and turn speed), a repeat
// rule, and the shapes the patterns are made of. Every shape is a timed sequence that spawns
// through a `WaveSpawner`, reads S, H and D at each spawn or wait, follows every step (the last
// one too) with its step wait and ends after a closing wait of D times `closing`.
#pragma once

#include <cstdint>

#include "engine/Sequence.h"
#include "game/enemies/spawn/WaveSpawner.h"

namespace mw {

// A table of `Count` patterns in phases of `PerPhase`, numbered from 1.
template <int32_t Count, int32_t PerPhase>
struct PatternTable {
    static constexpr int32_t kCount = Count;
    static constexpr int32_t kPerPhase = PerPhase;
    // The pattern number for a phase (from 0) and a pick within it (from 1).
    static constexpr int32_t Number(int32_t phase, int32_t k) { return phase * kPerPhase + k; }
};

namespace PatternNotation {

using Kind = MeteoriteKind;

struct Shot {
    Kind kind = Kind::Small;
    int32_t speed = 1;   // × S
    float hp = 1.f;      // × H
    int32_t reward = 0;  // the meteorite's score and experience
    float turn = 0.f;    // turn speed of the homing kinds
};

// "n times" is {n, n}; "count a..b" is {a, b}: before every step an integer from a to b is drawn
// afresh and the step runs while the steps done are below it.
struct Count {
    int32_t low = 1, high = 1;
};
inline constexpr Count Times(int32_t n) { return {n, n}; }

// One chance in two, as every either-or draw of the patterns makes it.
bool Coin();
// Whether another step runs after `done` of them.
bool Another(Count count, int32_t done);
// One spawn of `shot` at `degrees` on the ring.
void Fire(WaveSpawner& m, const Shot& shot, float degrees);
// The closing wait alone.
Sequence Closing(WaveSpawner& m, float closing);

// Each step one shot at a fresh R for each of `perStep` shots.
Sequence Volley(WaveSpawner& m, Shot shot, int32_t perStep, Count count, float stepWait, float closing);
// All at once: `n` shots, each at a fresh R.
Sequence AtOnce(WaveSpawner& m, Shot shot, int32_t n, float closing);
// Each step r = R, and shots at r and r + 180.
Sequence Pairs(WaveSpawner& m, Shot shot, Count count, float stepWait, float closing);
// Crosses: t = R once; each step shots at t, t + 90, t + 180, t + 270, then t is raised by 45.
Sequence Crosses(WaveSpawner& m, Shot shot, Count count, float stepWait, float closing);
// A sweep along one arc: n from 4 to 7, spacing 120 ÷ (n − 1), arc and direction drawn; one shot
// a step from one end of the arc to the other.
Sequence Sweep(WaveSpawner& m, Shot shot, float stepWait, float closing);
// A fan: n from 4 to 7 shots over one drawn arc, spacing 120 ÷ (n − 1), all at once.
Sequence Fan(WaveSpawner& m, Shot shot, float closing);
// A cluster: m drawn once from 60–120 or 240–300; each step one shot at m plus −30 to 30.
Sequence Cluster(WaveSpawner& m, Shot shot, Count count, float stepWait, float closing);
// Turning steps: b = R once, then the gap g (drawn once from `gapLow`..`gapHigh`, no draw when
// they are equal), then the sign s (+1, or drawn once when `drawSign`); step i shoots at
// b + g·i·s, and at the opposite point too when `opposite`.
Sequence Turning(WaveSpawner& m, Shot shot, int32_t gapLow, int32_t gapHigh, bool drawSign, Count count,
                 bool opposite, float stepWait, float closing);
// A full ring of twelve, 30 degrees apart from a = R, all at once.
Sequence Ring(WaveSpawner& m, Shot shot, float closing);
// `n` shots all at once from `first`, `gap` degrees apart.
Sequence Arc(WaveSpawner& m, Shot shot, int32_t first, int32_t gap, int32_t n, float closing);

}  // namespace PatternNotation
}  // namespace mw
