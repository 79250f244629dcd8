// The speed mode's wave patterns, each run on a recording spawner: what they spawn, with what, and
// when.
#include "game/enemies/spawn/SpeedSpawnPatterns.h"

#include <gtest/gtest.h>

#include "game/enemies/spawn/PatternRun.h"

namespace mw::test {
namespace {

class SpeedSpawnPatternsTest : public PatternFixture {};

// Every speed-mode spawn asks for one unit of hit points and no reward.
const std::vector<PatternCase>& Cases() {
    static const std::vector<PatternCase> cases = {
        {1, Kind::Small, 8, 1, 0, 0, 8, 12, 1, 0.2f, 0.5f, EachR},
        {2, Kind::Small, 6, 1, 0, 0, 4, 4, 4, 0.5f, 0.5f, Crosses},
        {3, Kind::Middle, 8, 1, 0, 0, 8, 12, 2, 0.4f, 0.5f, PairOnR},
        {4, Kind::Small, 6, 1, 0, 0, 4, 7, 1, 0.3f, 0.5f, [](const PatternRun& r) { Sweep(r, false); }},
        {5, Kind::Homing, 7, 1, 100, 0, 3, 3, 1, 0.4f, 0.5f, EachR},
        {6, Kind::Small, 8, 1, 0, 0, 8, 12, 1, 0.3f, 0.5f, Cluster},
        {7, Kind::Small, 6, 1, 0, 0, 6, 6, 2, 0.3f, 0.5f, [](const PatternRun& r) { Spiral(r, 30, 30, true); }},
        {8, Kind::Small, 8, 1, 0, 0, 1, 1, 0, 0, 0.5f, [](const PatternRun& r) { Sweep(r, true); }},
        {9, Kind::Middle, 3, 1, 0, 0, 1, 1, 12, 0, 0.5f, Ring},
        {10, Kind::StrongHoming, 1, 1, 0, 0, 1, 1, 2, 0, 0.5f, EachR},
        {11, Kind::Small, 6, 1, 0, 0, 12, 18, 1, 0.3f, 0.5f, [](const PatternRun& r) { Spiral(r, 20, 30, false); }},
        {12, Kind::Homing, 6, 1, 100, 0, 2, 2, 4, 0.4f, 0.5f, Crosses},
        {13, Kind::Middle, 8, 1, 0, 0, 1, 1, 5, 0, 0.5f,
         [](const PatternRun& r) {
             ASSERT_EQ(r.rotations.size(), 1u);
             float a = static_cast<float>(r.rotations[0]);
             EXPECT_EQ(r.Angles(0), (std::vector<float>{a - 40, a - 20, a, a + 20, a + 40}));
         }},
        {14, Kind::Small, 7, 1, 0, 0, 12, 18, 2, 0.2f, 1, [](const PatternRun& r) { Spiral(r, 20, 30, true); }},
        // One tenth of D to close: the next wave follows almost at once.
        {15, Kind::Giant, 6, 1, 0, 0, 1, 1, 3, 0, 0.1f, EachR},
    };
    return cases;
}

TEST_F(SpeedSpawnPatternsTest, EveryPatternSpawnsItsDesignAndKeepsItsTime) {
    ASSERT_EQ(static_cast<int>(Cases().size()), SpeedSpawnPatterns::kCount);
    CheckTable(SpeedSpawnPatterns::Play, Cases());
}

TEST_F(SpeedSpawnPatternsTest, MirroredAndTurningStepsTakeBothSigns) {
    // Patterns 7, 11 and 14 draw their sign once: over a few seeds both directions come.
    for (int number : {7, 11, 14}) {
        bool up = false, down = false;
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            PatternRun r = Play(SpeedSpawnPatterns::Play, number, seed);
            float step = r.steps[1][0].rotation - r.steps[0][0].rotation;
            (step > 0 ? up : down) = true;
        }
        EXPECT_TRUE(up && down) << "pattern " << number;
    }
}

}  // namespace
}  // namespace mw::test
