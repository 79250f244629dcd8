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
#include "game/enemies/spawn/PatternRun.h"

namespace mw::test {
namespace {

// Play runs one numbered pattern on a recording spawner, seeded first so that a number and seed
// give the same run again. The table holds one row for each pattern, and CheckTable compares six
// seeded runs of a row with its values and then hands each run to the row's angle check. The other
// tests cover what a row can't express: values changed during a run, the odds behind a varying
// step count, and the far end of an arc.
class SpawnPatternsTest : public PatternFixture {
protected:
    PatternRun Play(int number, uint64_t seed) { return PatternFixture::Play(SpawnPatterns::Play, number, seed); }
};

// Fields follow PatternCase by position. Row 2 with S = 7 and H = 10 means speed 5 × 7 = 35, 10
// hit points, and four steps of two spawns 0.7 s apart; with D = 1 it ends 4 × 0.7 + 1 = 3.8 s
// after the start. Where the smallest and largest step counts differ, the six seeds must give at
// least two different counts.
const std::vector<PatternCase>& Cases() {
    static const std::vector<PatternCase> cases = {
        {1, Kind::Small, 3, 1, 0, 4, 3, 6, 1, 0.5f, 1, EachR},
        {2, Kind::Small, 5, 1, 0, 4, 4, 4, 2, 0.7f, 1, PairOnR},
        {3, Kind::Small, 6, 1, 0, 4, 1, 1, 3, 0, 1,
         [](const PatternRun& r) {
             float a = r.steps[0][0].rotation;
             EXPECT_TRUE((a >= 30 && a <= 109) || (a >= 210 && a <= 289)) << a;
             EXPECT_EQ(r.Angles(0), (std::vector<float>{a, a + 20, a + 40}));
             // An empty list shows that the pattern draws its own start angle. GetRotation can
             // return up to 149 on the first arc, and adding 40 to that would leave the arc.
             EXPECT_TRUE(r.rotations.empty());
         }},
        {4, Kind::Small, 8, 0.1f, 0, 2, 8, 12, 1, 0.2f, 1, EachR},
        {5, Kind::Small, 3, 1, 0, 2, 4, 7, 1, 0.4f, 1, [](const PatternRun& r) { Sweep(r, false); }},
        {6, Kind::Homing, 6, 1, 60, 5, 4, 4, 1, 0.4f, 1, EachR},
        {7, Kind::Middle, 2, 12, 0, 8, 1, 1, 1, 0, 0.5f, EachR},
        {8, Kind::Small, 6, 1, 0, 2, 6, 6, 2, 0.4f, 1, [](const PatternRun& r) { Spiral(r, 30, 30, true); }},
        {9, Kind::Small, 6, 1, 0, 3, 8, 12, 1, 0.4f, 1, Cluster},
        {10, Kind::Homing, 6, 1, 40, 5, 1, 1, 2, 0, 0.5f, EachR},
        {11, Kind::Small, 3, 1, 0, 3, 1, 1, 0, 0, 1, [](const PatternRun& r) { Sweep(r, true); }},
        {12, Kind::StrongHoming, 5, 1, 0, 5, 1, 1, 2, 0, 1, EachR},
        {13, Kind::Middle, 2, 12, 0, 8, 2, 4, 1, 0.5f, 0.5f, EachR},
        {14, Kind::Giant, 1, 32, 0, 20, 1, 1, 1, 0, 0.5f, EachR},
        {15, Kind::Small, 4, 1, 0, 4, 4, 4, 4, 0.5f, 1, Crosses},
        {16, Kind::Small, 4, 1, 0, 2, 6, 8, 2, 0.3f, 1, [](const PatternRun& r) { Spiral(r, 10, 30, true); }},
        {17, Kind::Small, 4, 0.8f, 0, 3, 8, 12, 1, 0.4f, 1, EachR},
        {18, Kind::Homing, 6, 1, 40, 5, 2, 2, 3, 0.5f, 1, EachR},
        {19, Kind::StrongHoming, 5, 1, 0, 5, 2, 4, 2, 0.5f, 1, PairOnR},
        {20, Kind::Middle, 2, 12, 0, 8, 4, 4, 1, 0.5f, 0.5f, EachR},
        {21, Kind::Giant, 1, 32, 0, 20, 1, 1, 2, 0, 0.5f, EachR},
        {22, Kind::Small, 5, 0.1f, 0, 2, 18, 18, 2, 0.3f, 1,
         [](const PatternRun& r) {
             // A single draw serves all 18 steps; a new draw at each step would break the even
             // turn of 30 degrees.
             ASSERT_EQ(r.rotations.size(), 1u);
             float b = static_cast<float>(r.rotations[0]);
             for (size_t i = 0; i < r.steps.size(); ++i)
                 EXPECT_EQ(r.Angles(i), (std::vector<float>{b + 30.f * i, b + 30.f * i + 180}));
             EXPECT_FLOAT_EQ(r.steps.back()[0].rotation, b + 510) << "angles past 360 are used as they are";
         }},
        {23, Kind::Small, 6, 0.1f, 0, 1, 1, 1, 12, 0, 1, Ring},
        {24, Kind::Small, 5, 0.1f, 0, 2, 18, 18, 2, 0.5f, 1,
         [](const PatternRun& r) {
             EXPECT_TRUE(r.rotations.empty());
             // The first angle tells which of two mirrored forms was drawn: pairs starting at 20
             // and 340, or at 160 and 200.
             bool fromRight = r.steps[0][0].rotation == 20;
             for (size_t i = 0; i < r.steps.size(); ++i) {
                 float k = 30.f * i;
                 auto want = fromRight ? std::vector<float>{20 + k, 340 - k} : std::vector<float>{160 - k, 200 + k};
                 EXPECT_EQ(r.Angles(i), want) << "step " << i;
                 // The two angles turn in opposite directions, so their sum stays 360 even
                 // unwrapped: at step 17, 530 and -170.
                 EXPECT_FLOAT_EQ(r.steps[i][0].rotation + r.steps[i][1].rotation, 360.f) << "mirrored";
             }
             // Seventeen turns of 30 make 510, negative in the form that starts at 160, hence the
             // absolute value.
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
    // Stops before any run if the table and the pattern count disagree, so a new pattern needs its
    // own row.
    ASSERT_EQ(static_cast<int>(Cases().size()), SpawnPatterns::kCount);
    CheckTable(SpawnPatterns::Play, Cases());
}

TEST_F(SpawnPatternsTest, ValuesAreReadAtEachSpawnAndTheClosingWaitWhenReached) {
    Random::Seed(9);
    RecordingSpawner spawner;
    Object& host = CreateObject("director");
    Frames(1);
    SequenceRef ref = host.StartSequence(SpawnPatterns::Play(spawner, 2));
    // The first pair has already spawned inside StartSequence with S = 7, so only later pairs can
    // show the new values.
    spawner.S = 8;
    spawner.H = 20;
    // 42 frames are 0.7 s, which brings the second pair: 5 × 8 = 40 against the first pair's 35.
    Frames(42);
    ASSERT_EQ(spawner.spawns.size(), 4u);
    EXPECT_EQ(spawner.spawns[0].speed, 35);
    EXPECT_EQ(spawner.spawns[2].speed, 40);
    EXPECT_FLOAT_EQ(spawner.spawns[2].hp, 20.f);
    Frames(84);  // to the last step; its 0.7 s wait is running
    // Changed while the last step wait still runs. A closing wait fixed at the start would end the
    // run after 1.7 s instead of 0.95 s.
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
    // A run stops at three with chance 1/4 under either way of drawing, about 75 of 300, so this
    // only checks that the draw is even. The six-step count tells them apart: 3/4 × 1/2 × 1/4 =
    // 3/32 gives about 28 runs, under the limit of 51, while a single draw would give about 75.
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
        // The sequence works on this round's spawner by reference, so its host is destroyed and a
        // frame passes before the spawner goes out of scope.
        host.Destroy();
        Frames(1);
    }
}

}  // namespace
}  // namespace mw::test
