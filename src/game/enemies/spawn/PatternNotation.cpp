/*
 * Turns wave shapes into timed meteorites: each shape chooses angles in degrees, passes them to
 * Fire, and ends with a pause measured in the spawner's delay unit. Units are read when used, so a
 * difficulty rise in mid-wave already affects the shots still to come. Shots are taken by value
 * because these coroutines outlive the call that made them; the spawner is held by reference and
 * must live until the sequence ends. Angles are not wrapped, so they may pass 360 or fall below 0.
 */
#include "game/enemies/spawn/PatternNotation.h"

#include "engine/Random.h"

namespace mw::PatternNotation {

bool Coin() { return Random::Range(0, 1) == 0; }

bool Another(Count count, int32_t done) {
    // A fixed count draws nothing, so the draws of the other steps stay where they are.
    if (count.low == count.high) return done < count.low;
    // The limit is drawn again at every check, not once per wave: steps below `low` always run,
    // and none runs once `done` reaches `high`.
    return done < Random::Range(count.low, count.high);
}

void Fire(WaveSpawner& m, const Shot& shot, float degrees) {
    // Shots carry multiples, not absolute values: with a speed unit of 7 and an hp unit of 4, a
    // shot of speed 2 and hp 1.5 flies at 14 with 6 hit points.
    const int32_t speed = m.SpeedUnit() * shot.speed;
    const float hp = m.HpUnit() * shot.hp;
    const float turn = KindOf(shot.kind).homing ? shot.turn : 0.f;
    m.MakeMeteorite(shot.kind, degrees, speed, turn, hp, shot.reward);
}

Sequence Closing(WaveSpawner& m, float closing) { co_await Wait(m.DelayUnit() * closing); }

Sequence Volley(WaveSpawner& m, Shot shot, int32_t perStep, Count count, float stepWait, float closing) {
    Wait step(stepWait);
    for (int32_t done = 0; Another(count, done); ++done) {
        for (int32_t k = 0; k < perStep; ++k) Fire(m, shot, static_cast<float>(m.GetRotation()));
        // The step wait also follows the last step, so the closing pause adds to it.
        co_await step;
    }
    co_await Wait(m.DelayUnit() * closing);
}

Sequence AtOnce(WaveSpawner& m, Shot shot, int32_t n, float closing) {
    for (int32_t k = 0; k < n; ++k) Fire(m, shot, static_cast<float>(m.GetRotation()));
    co_await Wait(m.DelayUnit() * closing);
}

Sequence Pairs(WaveSpawner& m, Shot shot, Count count, float stepWait, float closing) {
    Wait step(stepWait);
    for (int32_t done = 0; Another(count, done); ++done) {
        const float r = static_cast<float>(m.GetRotation());
        Fire(m, shot, r);
        Fire(m, shot, r + 180);
        co_await step;
    }
    co_await Wait(m.DelayUnit() * closing);
}

Sequence Crosses(WaveSpawner& m, Shot shot, Count count, float stepWait, float closing) {
    Wait step(stepWait);
    int32_t t = m.GetRotation();
    for (int32_t done = 0; Another(count, done); ++done) {
        for (int32_t q = 0; q < 4; ++q) Fire(m, shot, static_cast<float>(t + 90 * q));
        // Half of the 90-degree spacing, so each cross falls between the arms of the one before:
        // from t = 10 come 10, 100, 190, 280, then 55, 145, 235, 325.
        t += 45;
        co_await step;
    }
    co_await Wait(m.DelayUnit() * closing);
}

Sequence Sweep(WaveSpawner& m, Shot shot, float stepWait, float closing) {
    Wait step(stepWait);
    const int32_t n = Random::Range(4, 7);
    // For n from 4 to 7 this gives 40, 30, 24 or 20, all exact divisors of 120, so the sweep lands
    // on both ends and fires exactly n shots. Another n could leave a remainder and miss the far
    // end.
    const int32_t spacing = 120 / (n - 1);
    const bool upper = Coin();
    const bool rising = Coin();
    const int32_t low = upper ? 30 : 210;
    const int32_t high = low + 120;
    if (rising) {
        for (int32_t a = low; a <= high; a += spacing) {
            Fire(m, shot, static_cast<float>(a));
            co_await step;
        }
    } else {
        for (int32_t a = high; a >= low; a -= spacing) {
            Fire(m, shot, static_cast<float>(a));
            co_await step;
        }
    }
    co_await Wait(m.DelayUnit() * closing);
}

// Covers the same arcs as Sweep, 30 to 150 or 210 to 330, but fires all its shots with no wait
// between them.
Sequence Fan(WaveSpawner& m, Shot shot, float closing) {
    const int32_t n = Random::Range(4, 7);
    const int32_t spacing = 120 / (n - 1);
    const int32_t low = Coin() ? 30 : 210;
    for (int32_t a = low; a <= low + 120; a += spacing) Fire(m, shot, static_cast<float>(a));
    co_await Wait(m.DelayUnit() * closing);
}

Sequence Cluster(WaveSpawner& m, Shot shot, Count count, float stepWait, float closing) {
    Wait step(stepWait);
    // The middle is drawn once for the whole cluster; with the spread of 30 either way, shots stay
    // within 30 to 150 or 210 to 330.
    const int32_t mid = Coin() ? Random::Range(60, 120) : Random::Range(240, 300);
    for (int32_t done = 0; Another(count, done); ++done) {
        Fire(m, shot, static_cast<float>(mid + Random::Range(-30, 30)));
        co_await step;
    }
    co_await Wait(m.DelayUnit() * closing);
}

Sequence Turning(WaveSpawner& m, Shot shot, int32_t gapLow, int32_t gapHigh, bool drawSign, Count count,
                 bool opposite, float stepWait, float closing) {
    Wait step(stepWait);
    const int32_t b = m.GetRotation();
    const int32_t g = gapLow == gapHigh ? gapLow : Random::Range(gapLow, gapHigh);
    // The coin is tossed only when drawSign is set; otherwise the turn is positive and no random
    // number is used.
    const int32_t s = !drawSign || Coin() ? 1 : -1;
    for (int32_t i = 0; Another(count, i); ++i) {
        // Measured from the start angle, not the last shot: b = 10, g = 15, s = -1 gives 10, -5,
        // -20.
        const int32_t a = b + g * i * s;
        Fire(m, shot, static_cast<float>(a));
        if (opposite) Fire(m, shot, static_cast<float>(a + 180));
        co_await step;
    }
    co_await Wait(m.DelayUnit() * closing);
}

Sequence Ring(WaveSpawner& m, Shot shot, float closing) {
    const int32_t a = m.GetRotation();
    for (int32_t k = 0; k < 12; ++k) Fire(m, shot, static_cast<float>(a + 30 * k));
    co_await Wait(m.DelayUnit() * closing);
}

Sequence Arc(WaveSpawner& m, Shot shot, int32_t first, int32_t gap, int32_t n, float closing) {
    // The angles are fixed by the caller and use no random draw; an n of 0 leaves just the closing
    // pause.
    for (int32_t k = 0; k < n; ++k) Fire(m, shot, static_cast<float>(first + gap * k));
    co_await Wait(m.DelayUnit() * closing);
}

}  // namespace mw::PatternNotation
