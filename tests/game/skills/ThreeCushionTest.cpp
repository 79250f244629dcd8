// The three-cushion sphere: its search, its speed ramp, turning to the next meteorite and hiding.
#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/Time.h"
#include "game/core/Player.h"
#include "game/enemies/pools/O_ThreeCushion.h"
#include "game/enemies/pools/O_threeCushionHitEffect.h"
#include "game/skills/SkillScene.h"
#include "game/skills/ThreeCushion.h"

namespace mw {
namespace {

// Releases pooled spheres at chosen places among still meteorites and follows them frame by frame.
// A sphere starts with a count of 3, picks a target, speeds up and turns towards it, loses one
// from the count at each touch and hides when none is left or nothing is in reach. The tests read
// its public fields between frames, so loops that wait for a touch watch the count or the active
// flag and have a frame limit, which makes a stuck sphere fail instead of hang.
class ThreeCushionTest : public test::SkillScene {
protected:
    // Position, rotation and count are set while the sphere is still inactive, so its first active
    // frame already works with them.
    ThreeCushion& Release(Vec3 at, float degrees = 0.f) {
        ThreeCushion* s = O_ThreeCushion::instance->GetPooledObject();
        s->object().transform.SetPosition(at);
        s->object().transform.SetRotation(degrees);
        s->count = 3;
        s->object().SetActive(true);
        return *s;
    }
};

TEST_F(ThreeCushionTest, HidesOneFrameAfterActivationWithNoMeteoriteWithin256) {
    StillMeteorite({0, 150, 0});
    // The centres are 264 apart and the meteorite's radius is 6, which leaves 258, just over the
    // limit of 256.
    ThreeCushion& far = Release({0, -114, 0});  // the meteorite's edge is 258 away
    EXPECT_TRUE(far.object().activeSelf());
    Frames(1);
    EXPECT_FALSE(far.object().activeSelf());

    // The centres are 250 apart here, so the edge at 244 is within 256.
    ThreeCushion& near = Release({0, -100, 0});  // its edge is 244 away
    Frames(2);
    EXPECT_TRUE(near.object().activeSelf());
    ASSERT_NE(near.currentTarget, nullptr);
    EXPECT_EQ(near.currentTarget->tag, "Meteorite");
}

TEST_F(ThreeCushionTest, SpeedsUpToFourHundredWhileItsTurnKeepsGrowing) {
    StillMeteorite({0, 140, 0});
    // Released facing away, so it turns for a while before it can reach the meteorite.
    ThreeCushion& s = Release({0, -100, 0}, 180.f);
    Frames(1);
    EXPECT_FLOAT_EQ(s.speed, 30.f);
    EXPECT_FLOAT_EQ(s.rotateSpeed, 50.f);
    float lastTurn = s.rotateSpeed;
    // Leaves the loop at the first touch, because the ramp is only followed up to there.
    for (int i = 0; i < 120 && s.count == 3; ++i) {
        Frames(1);
        ASSERT_LE(s.speed, 400.f);
        if (s.speed < 400.f) {
            // The turn gains 2 for each 1 of speed: at speed 130 it is 50 + 2 * 100 = 250. This
            // holds only below the cap, hence the condition.
            EXPECT_FLOAT_EQ(s.rotateSpeed - 50.f, 2.f * (s.speed - 30.f));
        }
        EXPECT_GE(s.rotateSpeed, lastTurn);
        lastTurn = s.rotateSpeed;
    }
    ASSERT_EQ(s.count, 3) << "no touch yet";
    EXPECT_FLOAT_EQ(s.speed, 400.f);
    // 50 + 20 * 37 = 790 is the turn at the moment speed reaches 400, so a larger value shows that
    // it grows on after the speed has stopped.
    EXPECT_GT(s.rotateSpeed, 50.f + 20.f * 37.f);
}

TEST_F(ThreeCushionTest, TurnsToTheNextMeteoriteWhenItsTargetIsDestroyed) {
    auto& weak = StillMeteorite({0, -60, 0}, 1.f);
    auto& strong = StillMeteorite({0, 100, 0}, 1000.f);
    ThreeCushion& s = Release({0, -100, 0});
    Frames(2);
    ASSERT_EQ(s.currentTarget, &weak.object());
    // Counted before the touch, so that the check below sees only the one effect this touch adds.
    const int hits = ActiveCount<O_threeCushionHitEffect>();
    for (int i = 0; i < 120 && weak.object().activeSelf(); ++i) Frames(1);
    ASSERT_FALSE(weak.object().activeSelf()) << "four times the player's damage destroyed it";
    Frames(2);
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(ActiveCount<O_threeCushionHitEffect>(), hits + 1);
    EXPECT_EQ(s.currentTarget, &strong.object());
    EXPECT_EQ(backend.recorder.Count("three_cushion_hit"), 1);
}

TEST_F(ThreeCushionTest, HidesAfterThreeTouchesEachWorthFourTimesTheDamage) {
    // A little off the sphere's line: a target exactly behind gives no turn at all.
    auto& m = StillMeteorite({3, -60, 0}, 1000.f);
    ThreeCushion& s = Release({0, -100, 0});
    for (int i = 0; i < 600 && s.object().activeSelf(); ++i) Frames(1);
    EXPECT_FALSE(s.object().activeSelf());
    EXPECT_EQ(s.count, 0);
    // Three touches at four times the damage: with a player's damage of 1 the meteorite loses 12.
    EXPECT_FLOAT_EQ(1000.f - m.currentHp, 3 * 4 * Player::instance->currentDamage);
}

TEST_F(ThreeCushionTest, TheDamageModelReleasesASphereWithThreeTouchesWhereTheMeteoriteIs) {
    auto& m = StillMeteorite({30, 80, 0});
    m.ThreeCushionEffect();
    ASSERT_EQ(ActiveCount<O_ThreeCushion>(), 1);
    ThreeCushion* s = O_ThreeCushion::instance->pooledObjects[0];
    EXPECT_EQ(s->count, 3);
    EXPECT_EQ(s->object().transform.position().xy(), (Vec2{30, 80}));
}

}  // namespace
}  // namespace mw
