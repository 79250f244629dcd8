// Wave patterns run on a recording spawner, and the checks both pattern tables share: what each
// pattern spawns, with what, and when.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Time.h"
#include "game/enemies/spawn/WaveSpawner.h"
#include "support/EngineFixture.h"

namespace mw::test {

using Kind = MeteoriteKind;

struct Spawn {
    Kind kind;
    float rotation;
    int32_t speed;
    float rotateSpeed;
    float hp;
    int32_t exp;
    double time;
};

// Hands out known spawn angles and records every spawn with the clock.
class RecordingSpawner final : public WaveSpawner {
public:
    int32_t S = 7;
    float H = 10.f;
    float D = 1.f;
    std::vector<Spawn> spawns;
    std::vector<int32_t> rotations;  // every angle GetRotation gave, in order

    int32_t SpeedUnit() const override { return S; }
    float HpUnit() const override { return H; }
    float DelayUnit() const override { return D; }
    int32_t GetRotation() override {
        int32_t n = static_cast<int32_t>(rotations.size());
        int32_t r = (n % 2 == 0 ? 30 : 210) + (n * 37) % 120;
        rotations.push_back(r);
        return r;
    }
    void MakeMeteorite(Kind k, float r, int32_t s, float t, float hp, int32_t e) override { Add(k, r, s, t, hp, e); }

private:
    void Add(Kind k, float r, int32_t s, float t, float hp, int32_t e) {
        spawns.push_back({k, r, s, t, hp, e, Time::time});
    }
};

struct PatternRun {
    std::vector<std::vector<Spawn>> steps;  // spawns grouped by the frame they came in
    std::vector<int32_t> rotations;
    double start = 0, end = 0;
    std::vector<float> Angles(size_t step) const {
        std::vector<float> a;
        for (auto& s : steps.at(step)) a.push_back(s.rotation);
        return a;
    }
};

using PlayFn = Sequence (*)(WaveSpawner&, int32_t);
using AngleCheck = std::function<void(const PatternRun&)>;

struct PatternCase {
    int number;
    Kind kind;
    int speedTimesS;   // speed = this × S
    float hpTimesH;    // hit points = this × H
    float rotateSpeed;
    int32_t reward;
    int minSteps, maxSteps;
    int perStep;       // spawns per step; 0 for "varies" (the fan)
    float stepWait;    // seconds; 0 for "at once"
    float closingTimesD;
    AngleCheck angles;
};

inline constexpr double kFrame = 1.0 / 60;

class PatternFixture : public EngineFixture {
protected:
    PatternRun Play(PlayFn play, int number, uint64_t seed) {
        Random::Seed(seed);
        RecordingSpawner spawner;
        Object& host = CreateObject("director");
        Frames(1);
        PatternRun run;
        run.start = Time::time;
        SequenceRef ref = host.StartSequence(play(spawner, number));
        int guard = 0;
        while (ref.running() && ++guard < 60 * 60) Frames(1);
        run.end = Time::time;
        for (auto& s : spawner.spawns) {
            if (run.steps.empty() || run.steps.back().front().time != s.time) run.steps.emplace_back();
            run.steps.back().push_back(s);
        }
        run.rotations = spawner.rotations;
        host.Destroy();
        Frames(1);
        return run;
    }

    // Runs every pattern of a table with six seeds and checks kinds, values, counts, angles and
    // times (every step is followed by its step wait, the last one too, then the closing wait).
    void CheckTable(PlayFn play, const std::vector<PatternCase>& cases) {
        const int32_t S = 7;
        const float H = 10.f, D = 1.f;
        for (const PatternCase& c : cases) {
            std::set<size_t> stepCounts;
            for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
                SCOPED_TRACE("pattern " + std::to_string(c.number) + " seed " + std::to_string(seed));
                PatternRun r = Play(play, c.number, seed);
                ASSERT_FALSE(r.steps.empty());
                EXPECT_EQ(r.steps.front().front().time, r.start) << "the first step comes at once";
                size_t n = r.steps.size();
                stepCounts.insert(n);
                EXPECT_GE(n, static_cast<size_t>(c.minSteps));
                EXPECT_LE(n, static_cast<size_t>(c.maxSteps));
                for (size_t i = 0; i < n; ++i) {
                    if (c.perStep > 0) {
                        EXPECT_EQ(r.steps[i].size(), static_cast<size_t>(c.perStep)) << "step " << i;
                    }
                    for (const Spawn& s : r.steps[i]) {
                        EXPECT_EQ(s.kind, c.kind);
                        EXPECT_EQ(s.speed, c.speedTimesS * S);
                        EXPECT_FLOAT_EQ(s.hp, H * c.hpTimesH);
                        EXPECT_FLOAT_EQ(s.rotateSpeed, c.rotateSpeed);
                        EXPECT_EQ(s.exp, c.reward);
                    }
                    if (i > 0) {
                        EXPECT_NEAR(r.steps[i].front().time - r.steps[i - 1].front().time, c.stepWait, kFrame);
                    }
                }
                double expectedEnd = r.steps.back().front().time + c.stepWait + c.closingTimesD * D;
                EXPECT_GE(r.end + 1e-6, expectedEnd);
                EXPECT_LT(r.end, expectedEnd + 2 * kFrame + 1e-6);
                c.angles(r);
            }
            if (c.minSteps != c.maxSteps) {
                EXPECT_GT(stepCounts.size(), 1u) << "pattern " << c.number << " varies";
            }
        }
    }
};

// ---- angle checks, by layout ----

// One fresh R for every spawn.
inline void EachR(const PatternRun& r) {
    size_t j = 0;
    for (auto& step : r.steps)
        for (auto& s : step) EXPECT_FLOAT_EQ(s.rotation, static_cast<float>(r.rotations.at(j++)));
    EXPECT_EQ(j, r.rotations.size()) << "one fresh angle per spawn";
}

// Each step r = R, at r and r + 180.
inline void PairOnR(const PatternRun& r) {
    ASSERT_EQ(r.rotations.size(), r.steps.size());
    for (size_t i = 0; i < r.steps.size(); ++i) {
        float a = static_cast<float>(r.rotations[i]);
        EXPECT_EQ(r.Angles(i), (std::vector<float>{a, a + 180}));
    }
}

// b + g·i·s with b drawn once, and the opposite point too when `opposite`; g fixed when `gLow`
// equals `gHigh`, else within them.
inline void Spiral(const PatternRun& r, int gLow, int gHigh, bool opposite) {
    ASSERT_EQ(r.rotations.size(), 1u);
    float b = static_cast<float>(r.rotations[0]);
    ASSERT_GE(r.steps.size(), 2u);
    float g = r.steps[1][0].rotation - b;
    EXPECT_TRUE(std::abs(g) >= gLow && std::abs(g) <= gHigh) << g;
    for (size_t i = 0; i < r.steps.size(); ++i) {
        float a = b + g * static_cast<float>(i);
        const std::vector<float> want = opposite ? std::vector<float>{a, a + 180} : std::vector<float>{a};
        EXPECT_EQ(r.Angles(i), want) << "step " << i;
    }
}

// A sweep (one a step) or a fan (all in one frame) from one end of an arc to the other.
inline void Sweep(const PatternRun& r, bool oneFrame) {
    std::vector<float> a;
    for (auto& step : r.steps)
        for (auto& s : step) a.push_back(s.rotation);
    int n = static_cast<int>(a.size());
    ASSERT_TRUE(n >= 4 && n <= 7) << n;
    EXPECT_EQ(r.steps.size(), oneFrame ? 1u : a.size());
    float spacing = static_cast<float>(120 / (n - 1));
    float first = a.front(), dir = a[1] > a[0] ? 1.f : -1.f;
    EXPECT_TRUE(first == 30 || first == 150 || first == 210 || first == 330) << first;
    if (oneFrame) {
        EXPECT_EQ(dir, 1.f) << "the fan always rises";
    }
    for (int i = 0; i < n; ++i) EXPECT_FLOAT_EQ(a[i], first + dir * spacing * i);
    float lo = std::min(a.front(), a.back());
    EXPECT_TRUE(lo == 30 || lo == 210) << "one end of an arc to the other";
    EXPECT_FLOAT_EQ(std::max(a.front(), a.back()) - lo, 120.f);
}

// Crosses t, t + 90, t + 180, t + 270 with t = R raised by 45 each step.
inline void Crosses(const PatternRun& r) {
    ASSERT_EQ(r.rotations.size(), 1u);
    for (size_t i = 0; i < r.steps.size(); ++i) {
        float t = static_cast<float>(r.rotations[0]) + 45.f * static_cast<float>(i);
        EXPECT_EQ(r.Angles(i), (std::vector<float>{t, t + 90, t + 180, t + 270})) << "step " << i;
    }
}

// All within 30 degrees of one centre drawn on an arc.
inline void Cluster(const PatternRun& r) {
    float lo = 1e9f, hi = -1e9f;
    for (auto& step : r.steps) {
        lo = std::min(lo, step[0].rotation);
        hi = std::max(hi, step[0].rotation);
    }
    EXPECT_LE(hi - lo, 60.f) << "all within 30 degrees of one centre";
    EXPECT_TRUE((lo >= 30 && hi <= 150) || (lo >= 210 && hi <= 330)) << lo << " " << hi;
}

// A full ring of twelve, 30 degrees apart from one R.
inline void Ring(const PatternRun& r) {
    ASSERT_EQ(r.rotations.size(), 1u);
    std::set<int> ring;
    for (auto& s : r.steps[0]) ring.insert(static_cast<int>(s.rotation) % 360);
    EXPECT_EQ(ring.size(), 12u);
    for (int a : ring) EXPECT_EQ((a - r.rotations[0] % 360 + 360) % 30, 0);
}

}  // namespace mw::test
