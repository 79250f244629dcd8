/*
 * Checks how far velocities, turns and hand-placed poses carry an object, and which trigger events
 * the movement causes. The tests place shapes through the fixture, give some a body with Moving
 * and advance with Frames or Step. Step also returns the events as text: in "planet+rock" the +
 * marks an entry, - an exit and = a stay, and both sides report. A fixed step lasts 0.02 s, and
 * the distances in the tests follow from that.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/PhysicsFixture.h"

namespace mw {
namespace {

using test::Calls;

class MotionTest : public test::PhysicsFixture {};

TEST_F(MotionTest, BodiesMoveExactlyVelocityTimesStepUpToTwoThousandUnitsPerSecond) {
    struct Case {
        Vec2 start, velocity;
    };
    // At 2000 units per second a step covers 40 units. The diagonal case has the same speed, split
    // into about 28.28 units per axis.
    std::vector<Case> cases = {{{-220, 0}, {2000, 0}}, {{0, 220}, {0, -2000}}, {{155.5f, -155.5f}, {-1414.2f, 1414.2f}},
                               {{10, 10}, {37.5f, -3.25f}},
                               {{0.001f, 0}, {1e-6f, 0}}};  // a crawl is not rounded away
    std::vector<Object*> bodies;
    for (auto& c : cases) Moving(*bodies.emplace_back(&Circle("m", c.start, 4)), c.velocity);
    std::vector<Vec2> expected;
    for (auto& c : cases) expected.push_back(c.start);
    for (int step = 0; step < 20; ++step) {
        Frames(1);
        for (size_t i = 0; i < cases.size(); ++i) {
            // Adds up step by step as the body does, because the comparison is exact and start +
            // velocity * total time could round differently.
            expected[i] = expected[i] + cases[i].velocity * Time::fixedDeltaTime;
            EXPECT_EQ(bodies[i]->transform.position().xy(), expected[i]) << "case " << i << " step " << step;
        }
    }
}

TEST_F(MotionTest, FasterThanBoxTwoDsCapStillCoversTheWholeDistance) {
    Object& comet = Circle("comet", {0, 0}, 4);
    Moving(comet, {8000, 0});
    Frames(5);
    // 8000 units per second make 160 a step and 800 in five.
    EXPECT_NEAR(comet.transform.position().x, 800.f, 0.01f);
}

TEST_F(MotionTest, AngularVelocityTurnsTheObjectInDegrees) {
    Object& sphere = Circle("sphere", {0, 0}, 4);
    auto& rb = Moving(sphere, {0, 0});
    rb.angularVelocity = -450;  // clockwise
    Frames(10);  // 0.2 s
    EXPECT_NEAR(sphere.transform.rotation(), -90.f, 1e-3f);
}

TEST_F(MotionTest, GameCodeMovingABodyBetweenStepsTeleportsIt) {
    Circle("planet", {0, 0}, 10);
    Object& rock = Circle("rock", {300, 0}, 5);
    Moving(rock, {-100, 0});
    Frames(2);
    EXPECT_FLOAT_EQ(rock.transform.position().x, 296.f);
    // The written position replaces the simulated one while the velocity stays, so the next step
    // ends at -10 - 2 = -12. That is within the radii's sum of 15, hence the entry.
    rock.transform.localPosition = {-10, 0, 0};  // taken from the pool and placed again
    EXPECT_EQ(Step(), (Calls{"planet+rock", "rock+planet"}));
    EXPECT_FLOAT_EQ(rock.transform.position().x, -12.f);
}

TEST_F(MotionTest, TriggerOnAChildFollowsAMovingParent) {
    Circle("planet", {0, 0}, 10);
    Object& assembly = CreateObject("assembly");
    assembly.transform.localPosition = {-40, 0, 0};
    // The body sits on the parent and the collider on the child. One step takes the parent from
    // -40 to -20 and the piece from -30 to -10, within the radii's sum of 12 from the planet.
    Moving(assembly, {1000, 0});
    Object& piece = CreateObject("piece", &assembly);
    piece.transform.localPosition = {10, 0, 0};
    piece.Add<CircleCollider2D>(2.f);
    piece.Add<test::OverlapRecorder>(events);
    EXPECT_EQ(Step(), (Calls{"piece+planet", "planet+piece"})) << "the piece is at x = -10 after the step";
}

TEST_F(MotionTest, SweptFastBodyReportsTheThinTriggerItJumpedOver) {
    for (bool sweep : {false, true}) {
        // Clears the first pass's objects, which carry the same names.
        Runtime::ResetAll();
        Box("beam", {0, 0}, {2, 200});
        // 50 units per step from x = -25: never touching the beam at the end of a step.
        Moving(Circle("rock", {-25, 10}, 2), {2500, 0}).sweep = sweep;
        // The rock ends these steps at x = 25, 75 and 125. With the sweep the crossing is an entry
        // in the first step and an exit in the second, never both at once.
        Calls first = Step(), second = Step(), third = Step();
        if (sweep) {
            EXPECT_EQ(first, (Calls{"beam+rock", "rock+beam"}));
            EXPECT_EQ(second, (Calls{"beam-rock", "rock-beam"}));
        } else {
            EXPECT_EQ(first, Calls{});
            EXPECT_EQ(second, Calls{});
        }
        EXPECT_EQ(third, Calls{});
    }
}

TEST_F(MotionTest, BodyTooFastForOneBoxTwoDStepStillReportsWhatItCrossed) {
    Box("beam", {0, 0}, {2, 200});
    // 240 units per step is past Box2D's cap and split into three sub-steps of 80, the second of
    // which ends on the beam; the pass shows even without the sweep.
    Moving(Circle("comet", {-160, 0}, 2), {12000, 0});
    EXPECT_EQ(Step(), (Calls{"beam+comet", "comet+beam"}));
    EXPECT_EQ(Step(), (Calls{"beam-comet", "comet-beam"}));
}

TEST_F(MotionTest, SweptBodyThatEndsInsideEntersOnceAndStays) {
    Box("planet", {0, 0}, {40, 40});
    Moving(Circle("rock", {-100, 0}, 2), {4000, 0}).sweep = true;  // 80 per step: ends at x = -20
    EXPECT_EQ(Step(), (Calls{"planet+rock", "rock+planet"}));
    // Stopped at x = -20, on the planet's edge, the rock must now report a stay and not a second
    // entry.
    Scene::Live().Find("rock")->Get<Rigidbody2D>()->velocity = {};
    EXPECT_EQ(Step(), (Calls{"planet=rock", "rock=planet"}));
}

TEST_F(MotionTest, RigidBodyOnAChildOfATurnedScaledParentMovesInWorldSpace) {
    Circle("planet", {120, 50}, 4);
    Object& carrier = CreateObject("carrier");
    carrier.transform.localPosition = {100, 50, 3};
    carrier.transform.localRotation = 90;
    carrier.transform.localScale = {2, 2, 1};
    Object& rock = CreateObject("rock", &carrier);
    rock.transform.localPosition = {0, 0, 1};  // world (100, 50, 4)
    rock.Add<CircleCollider2D>(2.f);
    rock.Add<test::OverlapRecorder>(events);
    // Taken in the parent's space, this velocity would be turned by 90 degrees and doubled. In
    // world space one step goes from x = 100 to 120, onto the planet, and leaves y and z alone.
    Moving(rock, {1000, 0});  // world units per second, whatever the parent's pose
    EXPECT_EQ(Step(), (Calls{"planet+rock", "rock+planet"}));
    Vec3 at = rock.transform.position();
    EXPECT_NEAR(at.x, 120.f, 1e-3f);
    EXPECT_NEAR(at.y, 50.f, 1e-3f);
    EXPECT_FLOAT_EQ(at.z, 4.f);
    Frames(1);
    EXPECT_NEAR(rock.transform.position().x, 140.f, 1e-3f);
}

TEST_F(MotionTest, BodyPlacedOnATriggerAndCarriedOffInTheSameStepPassesIt) {
    Circle("planet", {0, 0}, 10);
    Object& rock = Circle("rock", {300, 0}, 2);
    Moving(rock, {2000, 0});  // 40 units per step
    EXPECT_EQ(Step(), Calls{});
    rock.transform.localPosition = {0, 0, 0};  // taken from the pool onto the planet
    // The step carries the rock from 0 to 40, well outside the planet, so the entry can come only
    // from the pose at its start. The exit follows one step later.
    EXPECT_EQ(Step(), (Calls{"planet+rock", "rock+planet"})) << "it was there when the step began";
    EXPECT_EQ(Step(), (Calls{"planet-rock", "rock-planet"}));
    EXPECT_EQ(Step(), Calls{});
}

}  // namespace
}  // namespace mw
