// The wave patterns, each run on a recording spawner: what they spawn, with what, and when.
#include "game/enemies/spawn/SpawnPatterns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

namespace mw {
namespace {

enum class Kind { Small, Middle, Giant, Homing, StrongHoming };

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
    void MakeDirectMeteorite(float r, int32_t s, float hp, int32_t e) override { Add(Kind::Small, r, s, 0, hp, e); }
    void MakeMiddleMeteorite(float r, int32_t s, float hp, int32_t e) override { Add(Kind::Middle, r, s, 0, hp, e); }
    void MakeGiantMeteorite(float r, int32_t s, float hp, int32_t e) override { Add(Kind::Giant, r, s, 0, hp, e); }
    void MakeHomingMeteorite(float r, int32_t s, float t, float hp, int32_t e) override {
        Add(Kind::Homing, r, s, t, hp, e);
    }
    void MakeHighHomingMeteorite(float r, int32_t s, float t, float hp, int32_t e) override {
        Add(Kind::StrongHoming, r, s, t, hp, e);
    }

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

class SpawnPatternsTest : public test::EngineFixture {
protected:
    PatternRun Play(int number, uint64_t seed) {
        Random::Seed(seed);
        RecordingSpawner spawner;
        Object& host = CreateObject("director");
        Frames(1);
        PatternRun run;
        run.start = Time::time;
        SequenceRef ref = host.StartSequence(SpawnPatterns::Play(spawner, number));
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
};

constexpr double kFrame = 1.0 / 60;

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

// Angle checks, by layout.
void EachR(const PatternRun& r) {
    size_t j = 0;
    for (auto& step : r.steps)
        for (auto& s : step) EXPECT_FLOAT_EQ(s.rotation, static_cast<float>(r.rotations.at(j++)));
    EXPECT_EQ(j, r.rotations.size()) << "one fresh angle per spawn";
}
void PairOnR(const PatternRun& r) {
    ASSERT_EQ(r.rotations.size(), r.steps.size());
    for (size_t i = 0; i < r.steps.size(); ++i) {
        float a = static_cast<float>(r.rotations[i]);
        EXPECT_EQ(r.Angles(i), (std::vector<float>{a, a + 180}));
    }
}
// Pairs b + g·i·s and the opposite point, with b drawn once; g fixed when given.
void Spiral(const PatternRun& r, int fixedG) {
    ASSERT_EQ(r.rotations.size(), 1u);
    float b = static_cast<float>(r.rotations[0]);
    ASSERT_GE(r.steps.size(), 2u);
    float g = r.steps[1][0].rotation - b;
    if (fixedG != 0) {
        EXPECT_TRUE(g == fixedG || g == -fixedG) << g;
    } else {
        EXPECT_TRUE(std::abs(g) >= 10 && std::abs(g) <= 30) << g;
    }
    for (size_t i = 0; i < r.steps.size(); ++i) {
        float a = b + g * static_cast<float>(i);
        EXPECT_EQ(r.Angles(i), (std::vector<float>{a, a + 180})) << "step " << i;
    }
}
void Sweep(const PatternRun& r, bool oneFrame) {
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

const std::vector<PatternCase>& Cases() {
    static const std::vector<PatternCase> cases = {
        {1, Kind::Small, 3, 1, 0, 4, 3, 6, 1, 0.5f, 1, EachR},
        {2, Kind::Small, 5, 1, 0, 4, 4, 4, 2, 0.7f, 1, PairOnR},
        {3, Kind::Small, 6, 1, 0, 4, 1, 1, 3, 0, 1,
         [](const PatternRun& r) {
             float a = r.steps[0][0].rotation;
             EXPECT_TRUE((a >= 30 && a <= 109) || (a >= 210 && a <= 289)) << a;
             EXPECT_EQ(r.Angles(0), (std::vector<float>{a, a + 20, a + 40}));
             EXPECT_TRUE(r.rotations.empty());
         }},
        {4, Kind::Small, 8, 0.1f, 0, 2, 8, 12, 1, 0.2f, 1, EachR},
        {5, Kind::Small, 3, 1, 0, 2, 4, 7, 1, 0.4f, 1, [](const PatternRun& r) { Sweep(r, false); }},
        {6, Kind::Homing, 6, 1, 60, 5, 4, 4, 1, 0.4f, 1, EachR},
        {7, Kind::Middle, 2, 12, 0, 8, 1, 1, 1, 0, 0.5f, EachR},
        {8, Kind::Small, 6, 1, 0, 2, 6, 6, 2, 0.4f, 1, [](const PatternRun& r) { Spiral(r, 30); }},
        {9, Kind::Small, 6, 1, 0, 3, 8, 12, 1, 0.4f, 1,
         [](const PatternRun& r) {
             float lo = 1e9f, hi = -1e9f;
             for (auto& step : r.steps) {
                 lo = std::min(lo, step[0].rotation);
                 hi = std::max(hi, step[0].rotation);
             }
             EXPECT_LE(hi - lo, 60.f) << "all within 30 degrees of one centre";
             EXPECT_TRUE((lo >= 30 && hi <= 150) || (lo >= 210 && hi <= 330)) << lo << " " << hi;
         }},
        {10, Kind::Homing, 6, 1, 40, 5, 1, 1, 2, 0, 0.5f, EachR},
        {11, Kind::Small, 3, 1, 0, 3, 1, 1, 0, 0, 1, [](const PatternRun& r) { Sweep(r, true); }},
        {12, Kind::StrongHoming, 5, 1, 0, 5, 1, 1, 2, 0, 1, EachR},
        {13, Kind::Middle, 2, 12, 0, 8, 2, 4, 1, 0.5f, 0.5f, EachR},
        {14, Kind::Giant, 1, 32, 0, 20, 1, 1, 1, 0, 0.5f, EachR},
        {15, Kind::Small, 4, 1, 0, 4, 4, 4, 4, 0.5f, 1,
         [](const PatternRun& r) {
             ASSERT_EQ(r.rotations.size(), 1u);
             for (size_t i = 0; i < r.steps.size(); ++i) {
                 float t = static_cast<float>(r.rotations[0]) + 45.f * i;
                 EXPECT_EQ(r.Angles(i), (std::vector<float>{t, t + 90, t + 180, t + 270})) << "step " << i;
             }
         }},
        {16, Kind::Small, 4, 1, 0, 2, 6, 8, 2, 0.3f, 1, [](const PatternRun& r) { Spiral(r, 0); }},
        {17, Kind::Small, 4, 0.8f, 0, 3, 8, 12, 1, 0.4f, 1, EachR},
        {18, Kind::Homing, 6, 1, 40, 5, 2, 2, 3, 0.5f, 1, EachR},
        {19, Kind::StrongHoming, 5, 1, 0, 5, 2, 4, 2, 0.5f, 1, PairOnR},
        {20, Kind::Middle, 2, 12, 0, 8, 4, 4, 1, 0.5f, 0.5f, EachR},
        {21, Kind::Giant, 1, 32, 0, 20, 1, 1, 2, 0, 0.5f, EachR},
        {22, Kind::Small, 5, 0.1f, 0, 2, 18, 18, 2, 0.3f, 1,
         [](const PatternRun& r) {
             ASSERT_EQ(r.rotations.size(), 1u);
             float b = static_cast<float>(r.rotations[0]);
             for (size_t i = 0; i < r.steps.size(); ++i)
                 EXPECT_EQ(r.Angles(i), (std::vector<float>{b + 30.f * i, b + 30.f * i + 180}));
             EXPECT_FLOAT_EQ(r.steps.back()[0].rotation, b + 510) << "angles past 360 are used as they are";
         }},
        {23, Kind::Small, 6, 0.1f, 0, 1, 1, 1, 12, 0, 1,
         [](const PatternRun& r) {
             ASSERT_EQ(r.rotations.size(), 1u);
             std::set<int> ring;
             for (auto& s : r.steps[0]) ring.insert(static_cast<int>(s.rotation) % 360);
             EXPECT_EQ(ring.size(), 12u);
             for (int a : ring) EXPECT_EQ((a - r.rotations[0] % 360 + 360) % 30, 0);
         }},
        {24, Kind::Small, 5, 0.1f, 0, 2, 18, 18, 2, 0.5f, 1,
         [](const PatternRun& r) {
             EXPECT_TRUE(r.rotations.empty());
             bool fromRight = r.steps[0][0].rotation == 20;
             for (size_t i = 0; i < r.steps.size(); ++i) {
                 float k = 30.f * i;
                 auto want = fromRight ? std::vector<float>{20 + k, 340 - k} : std::vector<float>{160 - k, 200 + k};
                 EXPECT_EQ(r.Angles(i), want) << "step " << i;
                 EXPECT_FLOAT_EQ(r.steps[i][0].rotation + r.steps[i][1].rotation, 360.f) << "mirrored";
             }
             float turn = r.steps.back()[0].rotation - r.steps.front()[0].rotation;
             EXPECT_FLOAT_EQ(std::abs(turn) + 30, 540.f);
         }},
        {25, Kind::Homing, 8, 1, 30, 5, 1, 1, 6, 0, 1, EachR},
        {26, Kind::StrongHoming, 4, 1, 0, 5, 4, 6, 1, 0.5f, 1, EachR},
        {27, Kind::Middle, 3, 8, 0, 6, 1, 1, 4, 0, 1, EachR},
        {28, Kind::Giant, 1, 20, 0, 15, 1, 1, 3, 0, 0.5f, EachR},
    };
    return cases;
}

TEST_F(SpawnPatternsTest, EveryPatternSpawnsItsDesignAndKeepsItsTime) {
    ASSERT_EQ(static_cast<int>(Cases().size()), SpawnPatterns::kCount);
    const int32_t S = 7;
    const float H = 10.f, D = 1.f;
    for (const PatternCase& c : Cases()) {
        std::set<size_t> stepCounts;
        for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            SCOPED_TRACE("pattern " + std::to_string(c.number) + " seed " + std::to_string(seed));
            PatternRun r = Play(c.number, seed);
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
            // Every step is followed by its step wait, the last one too, then the closing wait.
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

TEST_F(SpawnPatternsTest, ValuesAreReadAtEachSpawnAndTheClosingWaitWhenReached) {
    Random::Seed(9);
    RecordingSpawner spawner;
    Object& host = CreateObject("director");
    Frames(1);
    SequenceRef ref = host.StartSequence(SpawnPatterns::Play(spawner, 2));
    spawner.S = 8;
    spawner.H = 20;
    Frames(42);
    ASSERT_EQ(spawner.spawns.size(), 4u);
    EXPECT_EQ(spawner.spawns[0].speed, 35);
    EXPECT_EQ(spawner.spawns[2].speed, 40);
    EXPECT_FLOAT_EQ(spawner.spawns[2].hp, 20.f);
    Frames(84);  // to the last step; its 0.7 s wait is running
    spawner.D = 0.25f;
    double before = Time::time;
    while (ref.running()) Frames(1);
    EXPECT_NEAR(Time::time - before, 0.7 + 0.25, 2 * kFrame) << "the closing wait takes D as it is when reached";
}

TEST_F(SpawnPatternsTest, CountedRepeatsDrawTheirLimitBeforeEveryStep) {
    // count 3..6 drawn afresh before each step: six steps come with 3/32, a single draw gives 1/4.
    int runs = 300, six = 0, three = 0;
    for (int i = 0; i < runs; ++i) {
        size_t n = Play(1, 1000 + i).steps.size();
        six += n == 6;
        three += n == 3;
    }
    EXPECT_LT(six, runs * 17 / 100);
    EXPECT_GT(six, 0);
    EXPECT_NEAR(three, runs / 4, runs / 10);
}

TEST_F(SpawnPatternsTest, ThirdMeteoriteOfPatternThreeStaysOnTheArc) {
    for (int i = 0; i < 200; ++i) {
        Random::Seed(500 + i);
        RecordingSpawner spawner;
        Object& host = CreateObject("director");
        host.StartSequence(SpawnPatterns::Play(spawner, 3));  // spawns at once
        ASSERT_EQ(spawner.spawns.size(), 3u);
        float last = spawner.spawns[2].rotation;
        EXPECT_TRUE((last >= 70 && last <= 149) || (last >= 250 && last <= 329)) << last;
        host.Destroy();
        Frames(1);
    }
}

}  // namespace
}  // namespace mw
