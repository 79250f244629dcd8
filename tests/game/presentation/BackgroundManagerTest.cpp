// The moving backdrop in game time: the 204 s drift, cloud flights, the ship's 20 units a second,
// the comet's speeds and parking, nothing started for what a scene lacks, and nothing moving while
// the game is paused.
#include "game/presentation/BackgroundManager.h"

#include <cmath>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace mw::test {
namespace {

// Runs a BackgroundManager in simulated game time and compares where it puts the backdrop, clouds,
// ship and comet. Make builds a background object holding just the parts a test asks for, and the
// test then steps time with Frames or Seconds and reads positions. Starting heights and speeds
// vary from flight to flight, so those tests check ranges over many flights, while the backdrop's
// drift is checked at exact values. Each test runs at least a frame after Make before it relies on
// a position.
class BackgroundManagerTest : public EngineFixture {
protected:
    BackgroundManager& Make(bool moving, bool ship, bool comet, int clouds) {
        Object& bg = CreateObject("Background");
        BackgroundManager& m = bg.Add<BackgroundManager>();
        m.backgroundMoving = moving;
        for (int i = 0; i < clouds; ++i) {
            Object& c = CreateObject("Cloud", &bg);
            // A recognisable place away from the origin, so the drift test can tell that the
            // clouds were left alone.
            c.transform.localPosition = {7, 3, 0};
            m.clouds.push_back(&c.transform);
        }
        if (ship) m.spaceShip = &CreateObject("Ship", &bg).transform;
        if (comet) {
            Object& c = CreateObject("Comet", &bg);
            // The comet test reads its speed from this body and dereferences it unchecked, so a
            // comet needs one.
            c.Add<Rigidbody2D>();
            m.comet = &c.transform;
        }
        return m;
    }
    static float Y(const BackgroundManager& m) { return m.transform().localPosition.y; }
};

TEST_F(BackgroundManagerTest, BackdropDriftsAStepASecondThrough204SecondCycles) {
    BackgroundManager& m = Make(true, false, false, 2);
    Frames(1);
    EXPECT_FLOAT_EQ(Y(m), -51.f);
    struct Mark { double at; float y; };
    // One step each second after the first: the top at 102 s, the bottom again at 204 s.
    for (const Mark& k : {Mark{1.5, -50}, Mark{51.5, 0}, Mark{101.5, 50}, Mark{102.5, 51}, Mark{103.5, 50},
                          Mark{204.5, -51}, Mark{205.5, -50}, Mark{306.5, 51}}) {
        // Advances only by what is left until the mark, so the marks must stay in rising order.
        // They sit on half seconds, clear of the whole-second steps: at 51.5 s there have been 51
        // steps, and -51 + 51 = 0; at 103.5 s the drift is one step past the top, so 50.
        Seconds(k.at - Time::time);
        EXPECT_FLOAT_EQ(Y(m), k.y) << "at " << k.at << " s";
        EXPECT_FLOAT_EQ(m.transform().localPosition.x, 0.f);
    }
    for (Transform* c : m.clouds) EXPECT_EQ(c->localPosition, (Vec3{7, 3, 0})) << "the clouds stay put";
}

TEST_F(BackgroundManagerTest, CloudsCrossAtTenToFortyUnitsASecondAndComeBackAtTheRight) {
    BackgroundManager& m = Make(false, false, false, 3);
    Frames(1);
    EXPECT_FLOAT_EQ(Y(m), 0.f) << "the backdrop stays";
    std::vector<Vec3> last;
    for (Transform* c : m.clouds) last.push_back(c->localPosition);
    int restarts = 0;
    for (int second = 0; second < 120; ++second) {
        Seconds(1);
        for (size_t i = 0; i < m.clouds.size(); ++i) {
            const Vec3 p = m.clouds[i]->localPosition;
            // Heights are whole numbers, which makes the exact comparison with the last height
            // below dependable.
            EXPECT_EQ(p.y, std::round(p.y));
            EXPECT_GE(p.y, -43.f);
            EXPECT_LE(p.y, 42.f);
            if (p.x > last[i].x) {
                // Clouds only fly left, so a larger x than a second ago means a new flight began
                // in between. It may have moved since, hence at most 160 and not exactly 160.
                ++restarts;
                EXPECT_LE(p.x, 160.f);
            } else if (p.y == last[i].y && second > 0) {
                // The distance covered in one second is the speed only if the whole second
                // belonged to one flight; an unchanged height stands for that.
                const float speed = last[i].x - p.x;  // 20 steps a second
                EXPECT_GE(speed, 10.f - 1e-3f);
                EXPECT_LE(speed, 40.f + 1e-3f);
            }
            last[i] = p;
        }
    }
    EXPECT_GT(restarts, 0) << "flights last 16 to 48 s";
}

TEST_F(BackgroundManagerTest, ShipFliesLeftAtTwentyUnitsASecond) {
    BackgroundManager& m = Make(false, true, false, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(m.spaceShip->localPosition.x, 160.f);
    int steady = 0;
    for (int second = 0; second < 100; ++second) {
        const Vec3 before = m.spaceShip->localPosition;
        Seconds(1);
        const Vec3 after = m.spaceShip->localPosition;
        if (after.x < before.x) {
            EXPECT_NEAR(before.x - after.x, 20.f, 1e-3f);
            EXPECT_EQ(after.y, before.y);
            ++steady;
        } else {
            EXPECT_LE(after.x, 160.f) << "a new flight enters at the right";
        }
    }
    // At least 91 of the 100 seconds must be plain flight, which leaves at most 9 for changes from
    // one flight to the next.
    EXPECT_GT(steady, 90);

    // Each flight keeps one height drawn from -43 to 42: over many flights they fill that band.
    float lowest = 0, highest = 0;
    for (int second = 0; second < 3000; ++second) {
        Seconds(1);
        const float y = m.spaceShip->localPosition.y;
        EXPECT_GE(y, -43.f);
        EXPECT_LE(y, 42.f);
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    // Random heights need not touch the ends of the band, so coming within 10 units is enough: -43
    // + 10 = -33 and 42 - 10 = 32.
    EXPECT_LT(lowest, -33.f);
    EXPECT_GT(highest, 32.f);
}

TEST_F(BackgroundManagerTest, CometFliesLeftThenParksBelowTheView) {
    BackgroundManager& m = Make(false, false, true, 0);
    Rigidbody2D& body = *m.comet->object().Get<Rigidbody2D>();
    Frames(1);
    int flights = 0;
    // The limit counts only frames spent waiting for a launch, as the flight is stepped inside the
    // loop. If the comet stops launching, the loop still ends and the final count fails.
    for (int i = 0; i < 20 * 60 * 10 && flights < 6; ++i) {
        if (body.velocity.x != 0) {
            ++flights;
            // It enters at the right edge (x 160), at a height from -150 to 149, and has moved at most a frame.
            EXPECT_LE(m.comet->localPosition.x, 160.f);
            // 128 / 30 is about 4.27 units, the distance flown in a thirtieth of a second.
            EXPECT_GE(m.comet->localPosition.x, 160.f - 128.f / 30.f);
            EXPECT_GE(m.comet->localPosition.y, -150.f - 3.f);
            EXPECT_LE(m.comet->localPosition.y, 149.f + 3.f);
            EXPECT_FLOAT_EQ(body.velocity.x, -128.f);
            EXPECT_LE(body.velocity.y, 90.6f);
            EXPECT_GE(body.velocity.y, -89.4f);
            // Wait out the flight, then the two parking places a second each.
            const double start = Time::time;
            while (body.velocity.x != 0) Frames(1);
            const double flight = Time::time - start;
            EXPECT_GE(flight, 4.0 - 0.05);
            EXPECT_LE(flight, 15.0 + 0.05);
            // Parking is checked in x and y only; a second later the comet must have changed sides
            // at the same depth, from -150 to 150.
            EXPECT_EQ(m.comet->localPosition.xy(), (Vec2{-150, -300}));
            Seconds(1.0);
            EXPECT_EQ(m.comet->localPosition.xy(), (Vec2{150, -300}));
        }
        Frames(1);
    }
    EXPECT_EQ(flights, 6);
}

TEST_F(BackgroundManagerTest, WhatASceneLacksStartsNothingAndAPauseStopsEverything) {
    BackgroundManager& bare = Make(false, false, false, 0);
    Frames(1);
    EXPECT_EQ(Scene::Live().liveSequenceCount(), 0u);
    // Destroyed, with a frame run afterwards, so that the count of 4 below belongs to the second
    // manager alone.
    bare.object().Destroy();
    Frames(1);

    BackgroundManager& m = Make(false, true, true, 2);
    Frames(2);
    // Two clouds, the ship and the comet make four; the backdrop is not moving and adds none.
    EXPECT_EQ(Scene::Live().liveSequenceCount(), 4u);
    Seconds(3);
    std::vector<Vec3> before;
    // World positions, so a shift of the parent background would show up as well.
    for (Transform* t : {m.clouds[0], m.clouds[1], m.spaceShip, m.comet}) before.push_back(t->position());
    Time::timeScale = 0;
    Frames(300);
    size_t k = 0;
    // Must list the transforms in the same order as above, since `k` pairs them by position.
    for (Transform* t : {m.clouds[0], m.clouds[1], m.spaceShip, m.comet}) EXPECT_EQ(t->position(), before[k++]);
    Time::timeScale = 1;
}

}  // namespace
}  // namespace mw::test
