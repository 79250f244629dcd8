// The movers: the straight meteorite's pause and heading, slowdowns along the heading, homing
// turns, the level hit-point bar, and the strong-homing acceleration near the planet.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/DirectMeteorite.h"
#include "game/enemies/HighHomingMeteorite.h"
#include "game/enemies/HomingMeteorite.h"
#include "game/enemies/pools/O_DirectMeteorite.h"
#include "game/enemies/pools/O_GiantMeteorite.h"
#include "game/enemies/pools/O_HighHomingMeteorite.h"
#include "game/enemies/pools/O_HomingMeteorite.h"
#include "game/enemies/EnemyScene.h"

namespace mw::test {
namespace {

class MeteoriteMovementTest : public EnemyScene {
protected:
    void SetUp() override {
        EnemyScene::SetUp();
        Build();
        Frames(1);
    }
    // A point on a circle around the origin, where the planet is; Ring(90) is about (0, 220).
    static Vec2 Ring(float degrees, float r = 220.f) {
        return {r * std::cos(degrees * radian), r * std::sin(degrees * radian)};
    }
    // atan2 gives -180 to 180, so negative angles are raised by a full turn: straight down comes
    // out as 270, not -90.
    static float HeadingDegrees(Vec3 d) {
        float a = std::atan2(d.y, d.x) * 57.29578f;
        return a < 0 ? a + 360.f : a;
    }
};

TEST_F(MeteoriteMovementTest, StraightMeteoriteWaitsThenFliesThroughTheCentre) {
    struct Case {
        float angle;
        float lo, hi;  // heading range, degrees in [0, 360)
    };
    // Each range is the opposite direction give or take 2 degrees: a start at 90 must head for
    // 270, and one at 315 for 135.
    const Case cases[] = {{90, 268, 272}, {30, 208, 212}, {200, 18, 22}, {315, 133, 137}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        for (int use = 0; use < 2; ++use) {  // a fresh copy, then the same copy reused
            Vec2 start = Ring(c.angle);
            DirectMeteorite* m = Spawn<O_GiantMeteorite>(start, 70, 10);
            Seconds(0.08);
            EXPECT_EQ(m->transform().position().xy(), start) << "no movement in the first 0.1 s (use " << use << ")";
            // This brings the total to 0.28 s, about 0.18 s of it in flight. At speed 70 that is
            // some 12 units, well over the 5 asked for below.
            Seconds(0.2);
            float heading = HeadingDegrees(m->direction());
            EXPECT_GE(heading, c.lo);
            EXPECT_LE(heading, c.hi);
            EXPECT_NEAR(m->rb->velocity.Length(), 70, 1e-3);
            Vec2 moved = m->transform().position().xy() - start;
            EXPECT_GT(moved.Length(), 5);
            // Deactivating the meteorite lets the second pass take the same copy, so state left
            // over from its first flight would show up there.
            m->object().SetActive(false);
        }
    }
}

TEST_F(MeteoriteMovementTest, FreezeSlowsAlongTheHeadingWithoutTurning) {
    DirectMeteorite* m = Spawn<O_DirectMeteorite>(Ring(90), 50, 10);
    // Waits past the 0.1 s pause, so the meteorite is already flying when its heading is saved.
    Seconds(0.2);
    Vec3 heading = m->direction();
    m->StartSequence(m->FreezeOn());
    Frames(1);
    // Frozen speed is a tenth of the normal one, 5 out of 50. The two component checks show that
    // the slower velocity still points along the saved heading.
    EXPECT_NEAR(m->rb->velocity.Length(), 5, 1e-3);
    EXPECT_NEAR(m->rb->velocity.x, heading.x * 5, 1e-3);
    EXPECT_NEAR(m->rb->velocity.y, heading.y * 5, 1e-3);
    // By now the freeze has run out, and full speed must return on the unchanged heading.
    Seconds(5.0);
    EXPECT_NEAR(m->rb->velocity.Length(), 50, 1e-3);
    EXPECT_EQ(m->direction(), heading);
}

TEST_F(MeteoriteMovementTest, HomingKeepsAHeadingStraightAtThePlanetAndTurnsTowardsIt) {
    // Nose down at (0, 200): the planet is dead ahead.
    HomingMeteorite* ahead = Spawn<O_HomingMeteorite>({0, 200}, 30, 10, 1, 180);
    // With a turn speed set, zero spin can only come from the heading being right already.
    ahead->rotateSpeed = 200;
    Frames(2);
    EXPECT_NEAR(ahead->rb->angularVelocity, 0, 1e-3);
    EXPECT_NEAR(ahead->rb->velocity.y, -30, 1e-3);

    // Nose to the left at (0, -200): the planet lies to its right, so it turns clockwise.
    HomingMeteorite* side = Spawn<O_HomingMeteorite>({0, -200}, 30, 10, 1, 90);
    side->rotateSpeed = 200;
    Frames(2);
    // Negative angular velocity is clockwise.
    EXPECT_LT(side->rb->angularVelocity, 0);
    Seconds(1.0);
    Vec2 toPlanet = (Vec2{} - side->transform().position().xy()).Normalized();
    float nose = side->transform().rotation() * radian;
    // Rotation 0 points the nose up, 90 to the left and 180 down, hence (-sin, cos).
    Vec2 up{-std::sin(nose), std::cos(nose)};
    // A dot product of 0.95 allows about 18 degrees between the nose and the planet.
    EXPECT_GT(Vec2::Dot(up, toPlanet), 0.95f) << "after a second it points at the planet";
    ASSERT_NE(side->HpBarPiece(1), nullptr);
    EXPECT_TRUE(side->HpBarPiece(0)->upright && side->HpBarPiece(1)->upright) << "the bar stays level";
}

TEST_F(MeteoriteMovementTest, StrongHomingSpeedsUpOnlyWithin150OfThePlanet) {
    // Both meteorites start with speed and turn speed 0, so they hold their distances of 210 and
    // 120 through the wait, and any later speed comes from the acceleration alone.
    HighHomingMeteorite* far = Spawn<O_HighHomingMeteorite>({0, 210}, 0, 10, 1, 180);
    far->rotateSpeed = 0;
    HighHomingMeteorite* near = Spawn<O_HighHomingMeteorite>({0, -120}, 0, 10, 1, 90);
    near->rotateSpeed = 0;
    Seconds(1.9);
    EXPECT_FLOAT_EQ(near->speed, 0) << "nothing happens in the first 2 s";
    // Three seconds in total, which leaves about one second of acceleration after the 2 s wait.
    Seconds(1.1);
    EXPECT_FLOAT_EQ(far->speed, 0);
    EXPECT_FLOAT_EQ(far->rotateSpeed, 0);
    EXPECT_GT(near->speed, 20);
    EXPECT_LE(near->speed, 51);
    // The turn speed follows the speed at ten times its value; it started at 0 here.
    EXPECT_FLOAT_EQ(near->rotateSpeed, near->speed * 10);
}

}  // namespace
}  // namespace mw::test
