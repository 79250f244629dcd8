// The camera shake: offsets within the magnitude, overlapping shakes, the camera back at rest, and
// touches that land where the resting camera puts them.
#include "game/presentation/CameraShake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

namespace mw {
namespace {

class CameraShakeTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Camera::Reset();
        shake = &CreateObject("camera").Add<CameraShake>();
        Frames(1);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Camera::Reset();
    }
    bool AtRest() const { return Camera::position == Vec2{0, 0} && Camera::shake == Vec2{0, 0}; }

    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, MovesThePictureWithinItsMagnitudeThenRestsExactly) {
    EXPECT_EQ(CameraShake::instance, shake);
    shake->SubShake(0.2f, 3.f);
    const Vec2 middle{Screen::width * 0.5f, Screen::height * 0.5f};
    bool moved = false;
    double start = Time::time;
    while (shake->running() > 0 && Time::time - start < 1.0) {
        EXPECT_LE(std::abs(Camera::shake.x), 3.f);
        EXPECT_LE(std::abs(Camera::shake.y), 3.f);
        moved = moved || Camera::WorldToPicture({0, 0, 0}) != middle;
        EXPECT_EQ(Camera::ScreenToWorld(middle).xy(), (Vec2{0, 0})) << "a touch maps as if at rest";
        EXPECT_EQ(Camera::WorldToScreen({0, 0, 0}), middle);
        Frames(1);
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR(Time::time - start, 0.2, 2.0 / 60);
    EXPECT_TRUE(AtRest()) << Camera::shake.x << ", " << Camera::shake.y;
    EXPECT_EQ(shake->shakedX, 0.f);
}

TEST_F(CameraShakeTest, OverlappingShakesShareTheirClockAndEndTogether) {
    // Two 0.2 s shakes 0.1 s apart: the second restarts the shared count and both add to it, so
    // both end about 0.1 s after the second began (not 0.2 s).
    shake->SubShake(0.2f, 1.f);
    Seconds(0.1);
    shake->SubShake(0.2f, 1.f);
    EXPECT_EQ(shake->running(), 2);
    double second = Time::time;
    while (shake->running() > 0 && Time::time - second < 1.0) Frames(1);
    EXPECT_NEAR(Time::time - second, 0.1, 2.0 / 60);
    EXPECT_TRUE(AtRest());
}

TEST_F(CameraShakeTest, ALongShakeOutlivesAShortOneAndOnlyTheLastEndRests) {
    shake->SubShake(1.f, 2.f);
    Seconds(0.1);
    shake->SubShake(0.1f, 2.f);
    Seconds(0.1);  // the short one has ended; the long one goes on
    EXPECT_EQ(shake->running(), 1);
    int off = 0;
    for (int i = 0; i < 10; ++i, Frames(1)) off += !AtRest();
    EXPECT_GE(off, 9) << "the long shake keeps the camera moving";
    Seconds(1.0);
    EXPECT_EQ(shake->running(), 0);
    EXPECT_TRUE(AtRest());
}

TEST_F(CameraShakeTest, StoppedWithItsObjectTheCameraGoesBackToRest) {
    // The camera outlives the scene, so a shake cut short must not leave it off centre.
    shake->SubShake(5.f, 4.f);
    Frames(3);
    shake->object().SetActive(false);
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(shake->running(), 0);
}

}  // namespace
}  // namespace mw
