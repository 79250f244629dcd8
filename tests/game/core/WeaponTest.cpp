// Grabbing and dragging the weapon ends inside the ring, the beam between them, and overheat.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/Time.h"

#include "game/core/GameManager.h"
#include "game/core/TouchControl.h"
#include "game/core/WeaponEffect.h"
#include "game/core/CoreSceneFixture.h"

namespace mw {
namespace {

// Drives simulated fingers through press, move and release, and checks where the weapon ends, the
// beam and the overheat timer stand after the next frames. Input takes effect when a frame runs,
// so each step queues its touches first and then advances time. TouchControl keeps the count of
// held ends and the ring's outer limit as static state, and fingers are matched to held ends by
// their order. The beam takes its place, turn and width from the two ends, so it needs frames to
// catch up with them.
constexpr float kTol = 0.05f;  // world units lost in the pixel round trip of a touch

class WeaponTest : public test::CoreSceneFixture {
protected:
    Object& A() { return *core.weaponA; }
    Object& B() { return *core.weaponB; }
    WeaponEffect& Beam() { return *core.beam; }
    // Only x and y pass through the pixel round trip and need a tolerance; z is compared as an
    // exact depth.
    void ExpectAt(Object& o, Vec3 want) {
        Vec3 p = o.transform.position();
        EXPECT_NEAR(p.x, want.x, kTol);
        EXPECT_NEAR(p.y, want.y, kTol);
        EXPECT_FLOAT_EQ(p.z, want.z);
    }
};

// Angles run counterclockwise from the right: Polar(80, 90) is (0, 80) and Polar(70, 180) is (-70,
// 0), up to rounding.
Vec3 Polar(float r, float degrees) {
    return {r * std::cos(degrees * radian), r * std::sin(degrees * radian), 0};
}

struct RingCase {
    float fingerDistance, degrees, maxDistance, wantRadius;
};
void PrintTo(const RingCase& c, std::ostream* os) {
    *os << "finger at " << c.fingerDistance << " units, " << c.degrees << " degrees, ring out to " << c.maxDistance
        << ": end at " << c.wantRadius;
}

class RingClamp : public WeaponTest, public ::testing::WithParamInterface<RingCase> {};

// The distance is held between 48 and the current outer limit while the angle is kept: a finger at
// 30 puts the end at 48, one at 120 puts it at 96, and one at 70 is followed exactly.
TEST_P(RingClamp, EndStaysInsideTheRingInTheFingersDirection) {
    const RingCase c = GetParam();
    TouchControl::maxDistance = c.maxDistance;
    Grab(0, A());
    Move(0, Polar(c.fingerDistance, c.degrees));
    Frames(1);
    Vec3 want = Polar(c.wantRadius, c.degrees);
    // A dragged end sits at depth -5.
    want.z = -5;
    ExpectAt(A(), want);
    Frames(1);  // a finger held still keeps the end there
    ExpectAt(A(), want);
}

// The last two cases lie exactly on the inner and outer edge, where the end must not shift. The
// case with 112 shows that the outer limit is read from the current ring and is not fixed at 96.
INSTANTIATE_TEST_SUITE_P(Table, RingClamp,
                         ::testing::Values(RingCase{30, 0, 96, 48}, RingCase{30, 210, 96, 48},
                                           RingCase{120, 135, 96, 96}, RingCase{120, 300, 96, 96},
                                           RingCase{120, 45, 112, 112}, RingCase{70, 100, 96, 70},
                                           RingCase{48, 20, 96, 48}, RingCase{96, 20, 96, 96}),
                         [](const auto& info) {
                             // The casts drop the decimal point, which a test name may not
                             // contain. The angle keeps the two cases at distance 30 apart.
                             const RingCase& c = info.param;
                             return "Finger" + std::to_string(static_cast<int>(c.fingerDistance)) + "At" +
                                    std::to_string(static_cast<int>(c.degrees)) + "Ring" +
                                    std::to_string(static_cast<int>(c.maxDistance));
                         });

TEST_F(WeaponTest, AFlickThatMovesInItsFirstFrameStillGrabsTheEnd) {
    // Down on the end and already away from it before the frame that sees the touch.
    Down(0, A().transform.position());
    Move(0, Polar(80, 90));
    Frames(1);
    EXPECT_EQ(TouchControl::tc, 1) << "grabbed where the finger went down";
    ExpectAt(A(), {0, 80, -5});
    Move(0, Polar(70, 180));
    Frames(1);
    ExpectAt(A(), {-70, 0, -5});
}

TEST_F(WeaponTest, FingerOnTheCentreGoesToTheInnerEdgeCorner) {
    Grab(0, A());
    Move(0, {0, 0, 0});
    Frames(1);
    // The centre gives no direction to push along, so both coordinates become 48. That puts the
    // end about 67.9 units out, still inside the ring.
    ExpectAt(A(), {48, 48, -5});
}

TEST_F(WeaponTest, FingersPairWithHeldEndsByIndex) {
    Down(0, {0, 200, 0});  // away from every end: grabs nothing
    Frames(1);
    EXPECT_EQ(TouchControl::tc, 0);
    // This is the first end held although touch 1 grabbed it, so it takes place 0 and from then on
    // follows touch 0.
    Grab(1, B());
    EXPECT_EQ(TouchControl::tc, 1);
    Move(0, Polar(80, 90));  // the first finger drives the end the second one grabbed
    Frames(1);
    ExpectAt(B(), {0, 80, -5});
    Up(1, B().transform.position());
    Frames(2);
    EXPECT_EQ(TouchControl::tc, 1) << "touch 1 is past the held count, so its release counts for nothing";
    Up(0, {0, 80, 0});
    Frames(1);
    EXPECT_EQ(TouchControl::tc, 0);
}

TEST_F(WeaponTest, BeamSpansBothEnds) {
    Grab(0, A());
    Grab(1, B());
    EXPECT_EQ(TouchControl::tc, 2);
    Move(0, Polar(120, 180));
    Move(1, Polar(120, 0));
    // Two frames let the beam catch up with ends that moved in the first.
    Frames(2);
    // The beam is 64 units long at scale 1, so ends 192 units apart give a width of 3.
    EXPECT_NEAR(Beam().effectWidth, 3.f, 0.002f);  // 192 units
    EXPECT_NEAR(std::fabs(Beam().effectRotation), 0.f, 0.05f);
    EXPECT_NEAR(Beam().transform().position().x, 0.f, kTol);
    EXPECT_NEAR(Beam().transform().localScale.x, Beam().effectWidth, 1e-6f);

    // The ends go to (0, -60) and (60, 0): their midpoint is (30, -30), the line between them
    // rises at 45 degrees, and their distance of about 84.85 gives a width of about 1.326.
    Move(0, Polar(60, 270));
    Move(1, Polar(60, 0));
    Frames(2);
    EXPECT_NEAR(Beam().effectRotation, 45.f, 0.05f);
    EXPECT_NEAR(Beam().effectWidth, 60.f * std::sqrt(2.f) / 64.f, 0.002f);
    EXPECT_NEAR(Beam().transform().position().x, 30.f, kTol);
    EXPECT_NEAR(Beam().transform().position().y, -30.f, kTol);

    Up(0, A().transform.position());
    Up(1, B().transform.position());
    Frames(3);  // the second release is seen when its touch is gone, the beam parks on its next update
    EXPECT_EQ(TouchControl::tc, 0);
    EXPECT_EQ(Beam().transform().position(), Vec3(95226, 95226, 0)) << "parked once nothing is held";
}

TEST_F(WeaponTest, OverheatsOnTheFirstFrameBeyondThreeSeconds) {
    backend.frameSeconds = 1.0 / 16;  // exact in binary, so the timer reaches 3 exactly
    Beam().activeOverheat = true;
    Grab(0, A());
    int frames = 0;
    // Frame 48 brings the timer to exactly 3, which is not yet too hot; frame 49 brings 3.0625 and
    // ends the loop. The limit of 100 frames stops the test from hanging if the timer stands
    // still.
    while (Beam().overheatTimer <= 3.f && frames < 100) {
        EXPECT_FALSE(Beam().onOverheat) << "timer " << Beam().overheatTimer;
        Frames(1);
        ++frames;
    }
    EXPECT_FLOAT_EQ(Beam().overheatTimer, 3.0625f);
    EXPECT_TRUE(Beam().onOverheat);
    EXPECT_TRUE(Beam().overheatEffect->activeSelf());

    Up(0, A().transform.position());
    Frames(2);
    EXPECT_FALSE(Beam().onOverheat);
    EXPECT_FALSE(Beam().overheatEffect->activeSelf());
    // Letting go resets the timer as well as the flag, so the next grab does not start half
    // heated.
    EXPECT_LT(Beam().overheatTimer, 0.1f);
}

TEST_F(WeaponTest, NoOverheatWithoutTheSkillOrAfterTheGame) {
    Grab(0, A());
    Seconds(4.0);
    EXPECT_FALSE(Beam().onOverheat);
    // The skill is on from here, so the ended game alone must hold the overheat back.
    Beam().activeOverheat = true;
    gm->onGame = false;
    Seconds(4.0);
    EXPECT_FALSE(Beam().onOverheat);
}

TEST_F(WeaponTest, NoTouchMovesAnEndAfterTheGameOver) {
    Grab(0, A());
    // Takes all five lives at once and so ends the game while the finger is still down.
    gm->Crashed(5);
    Move(0, Polar(70, 90));
    Frames(1);
    ExpectAt(A(), {0, 0, -20});
    Up(0, {0, 0, 0});
    Frames(1);
    Down(1, {0, 0, 0});  // where the parked ends sit: grabs count no more
    Frames(1);
    // The count stays at -1 instead of rising to 1, although the finger went down right on the
    // parked ends.
    EXPECT_EQ(TouchControl::tc, -1);
    Up(1, {0, 0, 0});
    Frames(1);
}

TEST_F(WeaponTest, AfterAReviveTheFingerDragsTheEndItTouches) {
    Grab(0, A());  // held when the game ends
    gm->Crashed(5);
    Up(0, {0, 0, 0});
    Frames(1);
    gm->SendRevive();
    Frames(1);
    // The new finger has index 1 but is the only one down, so it must drive B. A hold on A left
    // from before the crash would come first in the order and take the finger's movement.
    Grab(1, B());
    EXPECT_EQ(TouchControl::tc, 1);
    Move(1, Polar(80, 90));
    Frames(1);
    ExpectAt(B(), {0, 80, -5});
    // A is back at its starting place on the inner edge, untouched by the drag.
    ExpectAt(A(), {-48, 0, 0});
}

}  // namespace
}  // namespace mw
