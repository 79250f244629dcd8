#include "game/enemies/spawn/SpawnPatterns.h"

#include "engine/Random.h"

namespace mw {
namespace {

// One chance in two, as every either-or draw of the patterns makes it.
bool Coin() { return Random::Range(0, 1) == 0; }

// "count a..b": the limit is drawn afresh before every step.
bool Another(int32_t done, int32_t a, int32_t b) { return done < Random::Range(a, b); }

// Small straight meteorites one at a time from random points of the spawn arcs, a..b of them
// `stepSeconds` apart, then the closing wait. Speed and hit points are multiples of the units.
Sequence Trickle(WaveSpawner& m, float stepSeconds, int32_t a, int32_t b, int32_t speed, float hp, int32_t reward) {
    Wait step(stepSeconds);
    for (int32_t done = 0; Another(done, a, b); ++done) {
        m.MakeDirectMeteorite(m.GetRotation(), m.SpeedUnit() * speed, m.HpUnit() * hp, reward);
        co_await step;
    }
    co_await Wait(m.DelayUnit());
}

// Phase 0

Sequence Pattern1(WaveSpawner& m) { return Trickle(m, 0.5f, 3, 6, 3, 1.f, 4); }

Sequence Pattern2(WaveSpawner& m) {
    Wait step(0.7f);
    for (int i = 0; i < 4; ++i) {
        float r = m.GetRotation();
        m.MakeDirectMeteorite(r, m.SpeedUnit() * 5, m.HpUnit(), 4);
        m.MakeDirectMeteorite(r + 180, m.SpeedUnit() * 5, m.HpUnit(), 4);
        co_await step;
    }
    co_await Wait(m.DelayUnit());
}

Sequence Pattern3(WaveSpawner& m) {
    // The start is capped so the third meteorite stays inside the arc (149 or 329).
    int32_t a = Coin() ? Random::Range(30, 109) : Random::Range(210, 289);
    for (int k = 0; k < 3; ++k) m.MakeDirectMeteorite(a + 20 * k, m.SpeedUnit() * 6, m.HpUnit(), 4);
    co_await Wait(m.DelayUnit());
}

Sequence Pattern4(WaveSpawner& m) { return Trickle(m, 0.2f, 8, 12, 8, 0.1f, 2); }

Sequence Pattern5(WaveSpawner& m) {
    Wait step(0.4f);
    int32_t n = Random::Range(4, 7);
    int32_t spacing = 120 / (n - 1);
    bool upper = Coin();
    bool rising = Coin();
    int32_t low = upper ? 30 : 210;
    int32_t high = low + 120;
    if (rising) {
        for (int32_t a = low; a <= high; a += spacing) {
            m.MakeDirectMeteorite(a, m.SpeedUnit() * 3, m.HpUnit(), 2);
            co_await step;
        }
    } else {
        for (int32_t a = high; a >= low; a -= spacing) {
            m.MakeDirectMeteorite(a, m.SpeedUnit() * 3, m.HpUnit(), 2);
            co_await step;
        }
    }
    co_await Wait(m.DelayUnit());
}

Sequence Pattern6(WaveSpawner& m) {
    Wait step(0.4f);
    for (int i = 0; i < 4; ++i) {
        m.MakeHomingMeteorite(m.GetRotation(), m.SpeedUnit() * 6, 60, m.HpUnit(), 5);
        co_await step;
    }
    co_await Wait(m.DelayUnit());
}

Sequence Pattern7(WaveSpawner& m) {
    m.MakeMiddleMeteorite(m.GetRotation(), m.SpeedUnit() * 2, m.HpUnit() * 12, 8);
    co_await Wait(m.DelayUnit() * 0.5f);
}

// Phase 1

Sequence Pattern8(WaveSpawner& m) {
    Wait step(0.4f);
    int32_t b = m.GetRotation();
    int32_t s = Coin() ? 1 : -1;
    for (int32_t i = 0; i < 6; ++i) {
        int32_t a = b + 30 * i * s;
        m.MakeDirectMeteorite(a, m.SpeedUnit() * 6, m.HpUnit(), 2);
        m.MakeDirectMeteorite(a + 180, m.SpeedUnit() * 6, m.HpUnit(), 2);
        co_await step;
    }
    co_await Wait(m.DelayUnit());
}

Sequence Pattern9(WaveSpawner& m) {
    Wait step(0.4f);
    int32_t mid = Coin() ? Random::Range(60, 120) : Random::Range(240, 300);
    for (int32_t done = 0; Another(done, 8, 12); ++done) {
        m.MakeDirectMeteorite(mid + Random::Range(-30, 30), m.SpeedUnit() * 6, m.HpUnit(), 3);
        co_await step;
    }
    co_await Wait(m.DelayUnit());
}

Sequence Pattern10(WaveSpawner& m) {
    for (int k = 0; k < 2; ++k) m.MakeHomingMeteorite(m.GetRotation(), m.SpeedUnit() * 6, 40, m.HpUnit(), 5);
    co_await Wait(m.DelayUnit() * 0.5f);
}

Sequence Pattern11(WaveSpawner& m) {
    int32_t n = Random::Range(4, 7);
    int32_t spacing = 120 / (n - 1);
    int32_t low = Coin() ? 30 : 210;
    for (int32_t a = low; a <= low + 120; a += spacing) m.MakeDirectMeteorite(a, m.SpeedUnit() * 3, m.HpUnit(), 3);
    co_await Wait(m.DelayUnit());
}

Sequence Pattern12(WaveSpawner& m) {
    for (int k = 0; k < 2; ++k) m.MakeHighHomingMeteorite(m.GetRotation(), m.SpeedUnit() * 5, 0, m.HpUnit(), 5);
    co_await Wait(m.DelayUnit());
}

Sequence Pattern13(WaveSpawner& m) {
    Wait step(0.5f);
    for (int32_t done = 0; Another(done, 2, 4); ++done) {
        m.MakeMiddleMeteorite(m.GetRotation(), m.SpeedUnit() * 2, m.HpUnit() * 12, 8);
        co_await step;
    }
    co_await Wait(m.DelayUnit() * 0.5f);
}

Sequence Pattern14(WaveSpawner& m) {
    m.MakeGiantMeteorite(m.GetRotation(), m.SpeedUnit(), m.HpUnit() * 32, 20);
    co_await Wait(m.DelayUnit() * 0.5f);
}

// Phase 2

Sequence Pattern15(WaveSpawner& m) {
    Wait step(0.5f);
    int32_t t = m.GetRotation();
    for (int i = 0; i < 4; ++i) {
        for (int q = 0; q < 4; ++q) m.MakeDirectMeteorite(t + 90 * q, m.SpeedUnit() * 4, m.HpUnit(), 4);
        t += 45;
        co_await step;
    }
    co_await Wait(m.DelayUnit());
}

Sequence Pattern16(WaveSpawner& m) {
    Wait step(0.3f);
    int32_t b = m.GetRotation();
    int32_t g = Random::Range(10, 30);
    int32_t s = Coin() ? 1 : -1;
    for (int32_t i = 0; Another(i, 6, 8); ++i) {
        int32_t a = b + g * i * s;
        m.MakeDirectMeteorite(a, m.SpeedUnit() * 4, m.HpUnit(), 2);
        m.MakeDirectMeteorite(a + 180, m.SpeedUnit() * 4, m.HpUnit(), 2);
        co_await step;
    }
    co_await Wait(m.DelayUnit());
}

Sequence Pattern17(WaveSpawner& m) { return Trickle(m, 0.4f, 8, 12, 4, 0.8f, 3); }

Sequence Pattern18(WaveSpawner& m) {
    Wait step(0.5f);
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < 3; ++k) m.MakeHomingMeteorite(m.GetRotation(), m.SpeedUnit() * 6, 40, m.HpUnit(), 5);
        co_await step;
    }
    co_await Wait(m.DelayUnit());
}

Sequence Pattern19(WaveSpawner& m) {
    Wait step(0.5f);
    for (int32_t done = 0; Another(done, 2, 4); ++done) {
        float r = m.GetRotation();
        m.MakeHighHomingMeteorite(r, m.SpeedUnit() * 5, 0, m.HpUnit(), 5);
        m.MakeHighHomingMeteorite(r + 180, m.SpeedUnit() * 5, 0, m.HpUnit(), 5);
        co_await step;
    }
    co_await Wait(m.DelayUnit());
}

Sequence Pattern20(WaveSpawner& m) {
    Wait step(0.5f);
    for (int i = 0; i < 4; ++i) {
        m.MakeMiddleMeteorite(m.GetRotation(), m.SpeedUnit() * 2, m.HpUnit() * 12, 8);
        co_await step;
    }
    co_await Wait(m.DelayUnit() * 0.5f);
}

Sequence Pattern21(WaveSpawner& m) {
    for (int k = 0; k < 2; ++k) m.MakeGiantMeteorite(m.GetRotation(), m.SpeedUnit(), m.HpUnit() * 32, 20);
    co_await Wait(m.DelayUnit() * 0.5f);
}

// Phase 3

Sequence Pattern22(WaveSpawner& m) {
    Wait step(0.3f);
    int32_t b = m.GetRotation();
    for (int32_t i = 0; i < 18; ++i) {
        m.MakeDirectMeteorite(b + 30 * i, m.SpeedUnit() * 5, m.HpUnit() * 0.1f, 2);
        m.MakeDirectMeteorite(b + 30 * i + 180, m.SpeedUnit() * 5, m.HpUnit() * 0.1f, 2);
        co_await step;
    }
    co_await Wait(m.DelayUnit());
}

Sequence Pattern23(WaveSpawner& m) {
    int32_t a = m.GetRotation();
    for (int32_t k = 0; k < 12; ++k) m.MakeDirectMeteorite(a + 30 * k, m.SpeedUnit() * 6, m.HpUnit() * 0.1f, 1);
    co_await Wait(m.DelayUnit());
}

Sequence Pattern24(WaveSpawner& m) {
    Wait step(0.5f);
    // Two spirals mirrored across the horizontal axis, from the right or from the left.
    bool fromRight = Coin();
    for (int32_t i = 0; i < 18; ++i) {
        int32_t a = fromRight ? 20 + 30 * i : 160 - 30 * i;
        int32_t b = fromRight ? 340 - 30 * i : 200 + 30 * i;
        m.MakeDirectMeteorite(a, m.SpeedUnit() * 5, m.HpUnit() * 0.1f, 2);
        m.MakeDirectMeteorite(b, m.SpeedUnit() * 5, m.HpUnit() * 0.1f, 2);
        co_await step;
    }
    co_await Wait(m.DelayUnit());
}

Sequence Pattern25(WaveSpawner& m) {
    for (int k = 0; k < 6; ++k) m.MakeHomingMeteorite(m.GetRotation(), m.SpeedUnit() * 8, 30, m.HpUnit(), 5);
    co_await Wait(m.DelayUnit());
}

Sequence Pattern26(WaveSpawner& m) {
    Wait step(0.5f);
    for (int32_t done = 0; Another(done, 4, 6); ++done) {
        m.MakeHighHomingMeteorite(m.GetRotation(), m.SpeedUnit() * 4, 0, m.HpUnit(), 5);
        co_await step;
    }
    co_await Wait(m.DelayUnit());
}

Sequence Pattern27(WaveSpawner& m) {
    for (int k = 0; k < 4; ++k) m.MakeMiddleMeteorite(m.GetRotation(), m.SpeedUnit() * 3, m.HpUnit() * 8, 6);
    co_await Wait(m.DelayUnit());
}

Sequence Pattern28(WaveSpawner& m) {
    for (int k = 0; k < 3; ++k) m.MakeGiantMeteorite(m.GetRotation(), m.SpeedUnit(), m.HpUnit() * 20, 15);
    co_await Wait(m.DelayUnit() * 0.5f);
}

Sequence ClosingOnly(WaveSpawner& m) { co_await Wait(m.DelayUnit()); }

using PatternFn = Sequence (*)(WaveSpawner&);
constexpr PatternFn kPatterns[SpawnPatterns::kCount] = {
    Pattern1,  Pattern2,  Pattern3,  Pattern4,  Pattern5,  Pattern6,  Pattern7,
    Pattern8,  Pattern9,  Pattern10, Pattern11, Pattern12, Pattern13, Pattern14,
    Pattern15, Pattern16, Pattern17, Pattern18, Pattern19, Pattern20, Pattern21,
    Pattern22, Pattern23, Pattern24, Pattern25, Pattern26, Pattern27, Pattern28,
};

constexpr bool EveryNumberHasAPattern() {
    for (PatternFn f : kPatterns)
        if (!f) return false;
    return true;
}
static_assert(EveryNumberHasAPattern(), "kPatterns needs a function for every number up to kCount");

}  // namespace

Sequence SpawnPatterns::Play(WaveSpawner& spawner, int32_t number) {
    if (number < 1 || number > kCount) return ClosingOnly(spawner);
    return kPatterns[number - 1](spawner);
}

}  // namespace mw
