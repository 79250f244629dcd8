#include <gtest/gtest.h>

#include <cmath>

#include "engine/Log.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsFixture.h"

namespace mw {
namespace {

using test::Calls;

class TriggerEventsTest : public test::PhysicsFixture {};

TEST_F(TriggerEventsTest, EnterOnFirstStepThenStayEachStepThenExit) {
    Circle("planet", {0, 0}, 10);
    // 10 units per step from x = -30: touching (distance < 15) after steps 2, 3 and 4.
    Moving(Circle("rock", {-30, 0}, 5), {500, 0});
    EXPECT_EQ(Step(), Calls{});
    EXPECT_EQ(Step(), (Calls{"planet+rock", "rock+planet"})) << "enter, and no stay on the step of the enter";
    EXPECT_EQ(Step(), (Calls{"planet=rock", "rock=planet"}));
    EXPECT_EQ(Step(), (Calls{"planet=rock", "rock=planet"}));
    EXPECT_EQ(Step(), (Calls{"planet-rock", "rock-planet"}));
    EXPECT_EQ(Step(), Calls{});
}

TEST_F(TriggerEventsTest, EventsDescribeThePositionsAfterTheStep) {
    Circle("planet", {0, 0}, 10);
    Object& rock = Circle("rock", {-20, 0}, 5);
    Moving(rock, {500, 0});
    // After one step the rock is at -10: the enter belongs to that step, not the next one.
    EXPECT_EQ(Step(), (Calls{"planet+rock", "rock+planet"}));
    EXPECT_FLOAT_EQ(rock.transform.position().x, -10.f);
}

TEST_F(TriggerEventsTest, DisablingAndDeactivatingSendExitAndEnablingSendsEnter) {
    Object& beam = Circle("beam", {0, 0}, 10);
    Circle("rock", {5, 0}, 5);
    EXPECT_EQ(Step(), (Calls{"beam+rock", "rock+beam"}));
    EXPECT_EQ(Step(), (Calls{"beam=rock", "rock=beam"}));

    // A disabled collider: both objects are still live and both hear the exit.
    beam.Get<CircleCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Step(), (Calls{"beam-rock", "rock-beam"}));
    EXPECT_EQ(Step(), Calls{});
    EXPECT_EQ(Physics2D::OverlapPoint({-8, 0}), nullptr) << "queries skip disabled colliders";
    beam.Get<CircleCollider2D>()->SetEnabled(true);
    EXPECT_EQ(Step(), (Calls{"beam+rock", "rock+beam"})) << "what already overlaps enters";
    EXPECT_EQ(Step(), (Calls{"beam=rock", "rock=beam"}));

    // A deactivated object: only the other side is live to hear it.
    beam.SetActive(false);
    EXPECT_EQ(Step(), (Calls{"rock-beam"}));
    beam.SetActive(true);
    EXPECT_EQ(Step(), (Calls{"beam+rock", "rock+beam"}));
}

TEST_F(TriggerEventsTest, DisableAndEnableBetweenTwoStepsGivesExitThenEnter) {
    Object& rock = Circle("rock", {0, 0}, 5);
    Circle("beam", {3, 0}, 5);
    Step();
    Step();
    // A pooled object handed back and taken out again before the next step.
    rock.SetActive(false);
    rock.SetActive(true);
    events.clear();
    Frames(1);
    EXPECT_EQ(events, (Calls{"beam-rock", "rock+beam", "beam+rock"}))
        << "the exit of the old use goes to the other side only, then the new use enters";
}

// Deactivates whatever it enters, as a meteorite that crashes on the planet does to itself.
class Crusher : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override { other.object().SetActive(false); }
};

TEST_F(TriggerEventsTest, EventsOfAnObjectDeactivatedDuringDeliveryAreDropped) {
    Object& crusher = Circle("crusher", {100, 0}, 5);  // made first: its side is called first
    crusher.Add<Crusher>();
    Circle("victim", {0, 0}, 5);
    Circle("ward", {6, 0}, 5);
    EXPECT_EQ(Step(), (Calls{"victim+ward", "ward+victim"}));

    crusher.transform.localPosition = {-6, 0, 0};
    // The victim's own enter and its stay with the ward never arrive; both others hear it leave.
    EXPECT_EQ(Step(), (Calls{"crusher+victim", "crusher-victim", "ward-victim"}));
    EXPECT_EQ(Step(), Calls{});
}

// Places a pooled effect where it was hit, as a destroyed meteorite does with its explosion.
class Spawner : public Component {
public:
    explicit Spawner(Object& effect) : effect_(effect) {}
    void OnTriggerEnter2D(Collider2D&) override {
        effect_.transform.localPosition = transform().localPosition;
        effect_.SetActive(true);
    }

private:
    Object& effect_;
};

TEST_F(TriggerEventsTest, TriggerActivatedByAHandlerEntersOnTheNextStep) {
    Object& effect = Circle("effect", {500, 0}, 20);
    effect.SetActive(false);
    Circle("beam", {0, 0}, 5);
    Circle("rock", {300, 0}, 5).Add<Spawner>(effect);
    Step();
    Scene::Live().Find("rock")->transform.localPosition = {4, 0, 0};
    EXPECT_EQ(Step(), (Calls{"beam+rock", "rock+beam"}));
    EXPECT_EQ(Step(), (Calls{"beam+effect", "beam=rock", "effect+beam", "effect+rock", "rock+effect", "rock=beam"}));
}

TEST_F(TriggerEventsTest, DestroyingAnObjectRemovesItsBodyWithoutEvents) {
    Circle("planet", {0, 0}, 10);
    Object& rock = Circle("rock", {5, 0}, 5);
    Step();
    EXPECT_EQ(Physics2D::bodyCount(), 2);
    rock.Destroy();
    EXPECT_EQ(Step(), Calls{}) << "no exit that would carry a freed collider";
    EXPECT_EQ(Physics2D::bodyCount(), 1);
    EXPECT_EQ(Step(), Calls{});
}

TEST_F(TriggerEventsTest, DestroyingJustEnabledMovedAndListedTriggersKeepsTheRestPairing) {
    // A trigger can be destroyed in each state the world keeps it in: listed, moved since the
    // last pass, or enabled and not listed yet. The others still pair as before.
    Circle("planet", {0, 0}, 10);
    Object& listed = Circle("listed", {5, 0}, 5);
    Object& moved = Circle("moved", {40, 0}, 5);
    Object& stays = Circle("stays", {0, 12}, 5);
    EXPECT_EQ(Step(), (Calls{"listed+planet", "planet+listed", "planet+stays", "stays+planet"}));
    moved.transform.localPosition = {6, 0, 0};
    Object& fresh = Circle("fresh", {-6, 0}, 5);
    Physics2D::SyncTransforms();
    listed.Destroy();
    moved.Destroy();
    fresh.Destroy();
    EXPECT_EQ(Step(), (Calls{"planet=stays", "stays=planet"}));
    Object& late = Circle("late", {0, -8}, 5);
    EXPECT_EQ(Step(), (Calls{"late+planet", "planet+late", "planet=stays", "stays=planet"}));
    late.transform.localPosition = {0, -40, 0};
    EXPECT_EQ(Step(), (Calls{"late-planet", "planet-late", "planet=stays", "stays=planet"}));
}

TEST_F(TriggerEventsTest, ColliderOnAnInactiveObjectHasNoBody) {
    {
        Scene::BuildScope build;
        Object& parent = CreateObject("pool");
        parent.SetActive(false);
        Object& child = CreateObject("rock", &parent);
        child.Add<CircleCollider2D>(5.f);
        child.Add<test::OverlapRecorder>(events);
    }
    Object& planet = Circle("planet", {3, 0}, 10);
    EXPECT_EQ(Step(), Calls{});
    EXPECT_EQ(Physics2D::bodyCount(), 1);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1), (std::vector<Collider2D*>{planet.Get<Collider2D>()}));
}

TEST_F(TriggerEventsTest, TwoTriggersOfOneObjectDoNotPair) {
    Object& o = Circle("pair", {0, 0}, 5);
    o.Add<BoxCollider2D>(Vec2{4, 4});
    EXPECT_EQ(Step(), Calls{});
}

TEST_F(TriggerEventsTest, RescalingATriggerTakesEffect) {
    Object& freeze = Circle("freeze", {0, 0}, 10);
    Circle("rock", {25, 0}, 5);
    EXPECT_EQ(Step(), Calls{});
    EXPECT_EQ(Physics2D::OverlapPoint({19, 0}), nullptr);
    freeze.transform.localScale = {2, 0.5f, 1};  // a circle grows with the larger of x and y
    EXPECT_EQ(Physics2D::OverlapPoint({19, 0}), freeze.Get<Collider2D>()) << "queries see the new size at once";
    EXPECT_EQ(Step(), (Calls{"freeze+rock", "rock+freeze"}));
    freeze.transform.localScale = {1, 1, 1};
    EXPECT_EQ(Step(), (Calls{"freeze-rock", "rock-freeze"}));
}

TEST_F(TriggerEventsTest, ABeamStretchedEveryStepKeepsItsOverlapsAsStays) {
    // The beam: 64 units long at x scale 1, stretched between the two weapon ends.
    Object& beam = Box("beam", {0, 0}, {64, 4});
    Circle("rock", {40, 0}, 5);
    EXPECT_EQ(Step(), Calls{});
    beam.transform.localScale = {1.5f, 1, 1};  // reaches x = 48
    EXPECT_EQ(Step(), (Calls{"beam+rock", "rock+beam"}));
    for (float sx : {1.6f, 1.7f, 1.65f, 1.8f}) {
        beam.transform.localScale = {sx, 1, 1};
        EXPECT_EQ(Step(), (Calls{"beam=rock", "rock=beam"})) << "scale " << sx;
    }
    beam.transform.localRotation = 90;  // turned away from the rock
    EXPECT_EQ(Step(), (Calls{"beam-rock", "rock-beam"}));
}

TEST_F(TriggerEventsTest, NonFinitePoseIsRefusedWithOneLogLineUntilItIsMendedAgain) {
    LogCapture log;
    Circle("planet", {0, 0}, 10);
    Object& rock = Circle("rock", {std::nanf(""), 0}, 5);
    EXPECT_EQ(Step(), Calls{}) << "a trigger with no usable pose touches nothing";
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 50).size(), 1u);
    rock.transform.localPosition = {INFINITY, 0, 0};
    EXPECT_EQ(Step(), Calls{});
    EXPECT_EQ(log.Count("has a non-finite position, rotation or scale"), 1);
    rock.transform.localPosition = {4, 0, 0};
    EXPECT_EQ(Step(), (Calls{"planet+rock", "rock+planet"}));
}

}  // namespace
}  // namespace mw
