/*
 * Places circle and box triggers in a live scene and checks what rays, circle overlaps and point
 * tests report about them. A result is compared by collider pointer, so a test proves which object
 * was found and not just that something was. Most queries run straight after an object is placed,
 * moved or deactivated, with no step between, so they must work from the current state of the
 * scene. The two tests about layer pairs run Step() instead and read the enter, stay and exit
 * calls it returns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsFixture.h"

namespace mw {
namespace {

using test::Calls;

class QueriesTest : public test::PhysicsFixture {
protected:
    // Looks the collider up by its base type, so circles and boxes go through the same helper.
    static Collider2D* Of(Object& o) { return o.Get<Collider2D>(); }
};

// The start (63, 2) is about 3.6 from the centre of a circle of radius 8, so the hit is the start
// itself, whatever the direction.
TEST_F(QueriesTest, RayFromInsideATriggerHitsItAtDistanceZero) {
    Object& point = Circle("point", {60, 0}, 8);
    // Lies on the path of the {1, 0} ray, so a query that skipped the trigger around its start
    // would return this one.
    Circle("far", {200, 0}, 8);
    // The grab ray: from the touch, in whatever direction, including none at all.
    for (Vec2 dir : {Vec2{1, 0}, Vec2{-0.3f, 2}, Vec2{0, 0}, Vec2{1e-9f, 0}}) {
        RaycastHit2D hit = Physics2D::Raycast({63, 2}, dir);
        ASSERT_TRUE(hit) << dir.x << "," << dir.y;
        EXPECT_EQ(hit.collider, Of(point));
        EXPECT_EQ(hit.distance, 0.f);
        EXPECT_EQ(hit.point, (Vec2{63, 2}));
        // Normalising a zero direction, or dividing by a zero distance, would give NaN here.
        EXPECT_FALSE(std::isnan(hit.normal.x) || std::isnan(hit.normal.y));
    }
}

TEST_F(QueriesTest, RayKeepsTheClosestHitWhateverTheOrderOfCreation) {
    // The nearest box is made second of three, so neither the first nor the last one found is the
    // right answer.
    Box("c", {150, 0}, {10, 10});
    Object& a = Box("a", {50, 0}, {10, 10});
    Object& b = Box("b", {100, 0}, {10, 10});
    // The direction has length 2, yet distance is in world units: the near face of "a" is at 50 -
    // 5 = 45, not 22.5.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, Of(a));
    EXPECT_NEAR(hit.distance, 45.f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 45.f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-5f);

    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 40.f).collider, nullptr) << "too short";
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {-1, 0}).collider, nullptr) << "behind";
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 0}).collider, nullptr) << "no direction, not inside";
    a.SetActive(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, Of(b)) << "inactive objects are not seen";
}

TEST_F(QueriesTest, UnlimitedRayReachesAParkedTrigger) {
    // The diagonal ray enters through the bottom face at y = 95226 - 2 = 95224, where x is also
    // 95224 and well within the 32 units of half width.
    Object& parked = Box("beam", {95226, 95226}, {64, 4});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, Of(parked));
    EXPECT_NEAR(hit.distance, std::sqrt(2.f) * 95224.f, 1.f);
}

TEST_F(QueriesTest, LayerMaskChoosesWhatTheRaySees) {
    constexpr int kMeteorite = 8, kWeapon = 9, kPlanet = 10;
    // Stands in front of both other targets, so it would be the closest hit if the mask were not
    // applied.
    Circle("rock", {100, 0}, 5, kMeteorite);
    Object& beam = Box("beam", {150, 0}, {4, 64}, kWeapon);
    Object& planet = Circle("planet", {220, 0}, 16, kPlanet);
    // The enemy laser sees the beam and the planet, never the meteorites.
    uint32_t attack = Physics2D::LayerBit(kWeapon) | Physics2D::LayerBit(kPlanet);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 500, attack).collider, Of(beam));
    // The beam now spans y from 168 to 232, clear of the ray along y = 0.
    beam.transform.localPosition = {150, 200, 0};  // the player moved the beam away
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 500, attack).collider, Of(planet));
    EXPECT_EQ(Physics2D::Raycast({100, 0}, {1, 0}, 500, attack).collider, Of(planet))
        << "a masked-out trigger around the start is not a hit at 0";
}

TEST_F(QueriesTest, MeteoriteLayerIgnoresItselfButMeetsTheBeam) {
    constexpr int kMeteorite = 8, kWeapon = 9;
    Physics2D::IgnoreLayerCollision(kMeteorite, kMeteorite);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kMeteorite, kMeteorite));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kMeteorite, kWeapon));
    Circle("m1", {0, 0}, 5, kMeteorite);
    // The two are 4 apart with radii adding up to 10, so only the ignored layer pair keeps the
    // first step silent.
    Circle("m2", {4, 0}, 5, kMeteorite);
    Object& beam = Circle("beam", {100, 0}, 5, kWeapon);
    EXPECT_EQ(Step(), Calls{});
    // About 8.2 from each meteorite, inside the 10 at which they touch.
    beam.transform.localPosition = {2, 8, 0};
    EXPECT_EQ(Step(), (Calls{"beam+m1", "beam+m2", "m1+beam", "m2+beam"}));

    // Changing the matrix or a layer while they overlap pairs or unpairs them on the next step.
    Physics2D::IgnoreLayerCollision(kMeteorite, kMeteorite, false);
    // m1 and m2 have overlapped since the start, but their first step as a pair is an enter. In
    // the sorted list '+' comes before '='.
    EXPECT_EQ(Step(), (Calls{"beam=m1", "beam=m2", "m1+m2", "m1=beam", "m2+m1", "m2=beam"}));
    beam.layer = kMeteorite;
    Physics2D::IgnoreLayerCollision(kMeteorite, kMeteorite, true);
    // Nothing has moved: the exits come only from all three now sharing a layer that ignores
    // itself.
    EXPECT_EQ(Step(), (Calls{"beam-m1", "beam-m2", "m1-beam", "m1-m2", "m2-beam", "m2-m1"}));
}

TEST_F(QueriesTest, LayerChangeAloneLetsTwoRestingTriggersPair) {
    constexpr int kMeteorite = 8;
    Physics2D::IgnoreLayerCollision(kMeteorite, kMeteorite);
    Circle("a", {0, 0}, 5, kMeteorite);
    Object& b = Circle("b", {3, 0}, 5, kMeteorite);
    EXPECT_EQ(Step(), Calls{});
    b.layer = 0;  // nothing moves: the pair must still be looked for
    EXPECT_EQ(Step(), (Calls{"a+b", "b+a"}));
    b.layer = kMeteorite;
    EXPECT_EQ(Step(), (Calls{"a-b", "b-a"}));
}

TEST_F(QueriesTest, OverlapCircleIsExactNearestFirstAndCapped) {
    constexpr int kMeteorite = 8;
    std::vector<Object*> rocks;
    // Made farthest first, so a nearest-first result can't come from creation order.
    for (int i = 4; i >= 0; --i) rocks.push_back(&Circle("r" + std::to_string(i), {10.f + 20.f * i, 0}, 2, kMeteorite));
    std::reverse(rocks.begin(), rocks.end());  // rocks[i] is 10 + 20 i from the centre
    Circle("corner", {72, 72}, 5, kMeteorite);  // inside the query's box, 96.8 from the circle
    // Its centre is about 7.1 from the origin, nearer than any rock, so it would lead the results
    // if the mask let it through.
    Circle("other layer", {5, 5}, 5, 0);
    uint32_t mask = Physics2D::LayerBit(kMeteorite);

    auto all = Physics2D::OverlapCircleAll({0, 0}, 96, mask);
    EXPECT_EQ(all, (std::vector<Collider2D*>{Of(*rocks[0]), Of(*rocks[1]), Of(*rocks[2]), Of(*rocks[3]), Of(*rocks[4])}));
    // The cap of 2 keeps the nearest two, so it has to apply after sorting and not to the first
    // two found.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 96, mask, 2), (std::vector<Collider2D*>{Of(*rocks[0]), Of(*rocks[1])}));
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 96, mask), Of(*rocks[0]));
    // The nearest rock is 10 away with radius 2, and 7.9 + 2 falls just short.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 7.9f, mask), nullptr) << "shapes only touch at 8";
    EXPECT_EQ(Physics2D::OverlapCircle({100, 0}, 0, mask), nullptr) << "a zero radius is a point test";
    EXPECT_EQ(Physics2D::OverlapCircle({90, 0}, 0, mask), Of(*rocks[4]));
    rocks[0]->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 96, mask), Of(*rocks[1]));
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 96, Physics2D::LayerBit(0)), Of(*Scene::Live().Find("other layer")));
}

TEST_F(QueriesTest, TurnedBoxIsTestedAsTurned) {
    Object& beam = Box("beam", {0, 0}, {64, 4});
    // The box now covers x from -2 to 2 and y from -32 to 32, so a test that ignored the rotation
    // would give the opposite answer for both points below.
    beam.transform.localRotation = 90;
    EXPECT_EQ(Physics2D::OverlapPoint({0, 30}), Of(beam));
    EXPECT_EQ(Physics2D::OverlapPoint({30, 0}), nullptr);
    EXPECT_TRUE(Of(beam)->OverlapPoint({0, -30}));
}

}  // namespace
}  // namespace mw
