// Every device holds both weapon ends in a real game, through the desktop backend's own event
// handling: a virtual gamepad that is plugged in while the game runs, held keys, the mouse with
// its pin, two fingers, and keys beside the mouse.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/DeviceFingers.h"
#include "engine/BackendWrapper.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/device/Storage.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/sdl/PlayArea.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/core/TouchControl.h"
#include "game/core/WeaponEffect.h"
#include "scenes/Scenes.h"

namespace mw {
namespace {

// The window backend at a steady 1/60 s a frame, drawing nothing, so a game's opening passes
// quickly; events still come from SDL's queue.
class Stepped final : public BackendWrapper {
public:
    using BackendWrapper::BackendWrapper;
    double FrameSeconds() override { return 1.0 / 60.0; }
    void Present() override {}
};

float Degrees(Vec2 p) { return std::atan2(p.y, p.x) * 57.29578f; }

// How far apart two angles are, in degrees (0 to 180).
float Apart(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.f);
    return d > 180.f ? 360.f - d : d;
}

class DeviceFingersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        dir = std::filesystem::temp_directory_path() / ("mw-devices-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Runtime::ResetAll();
        Storage::SetDataDir(dir.string());
        Random::Seed(7);
        // A window that draws nowhere, asked for by name, which never has the focus, without which
        // SDL drops pad input.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        window = SdlBackend::Create();
        ASSERT_NE(window, nullptr);
        stepped = std::make_unique<Stepped>(*window);
        devices = std::make_unique<DeviceFingers>(*stepped);
        runtime = std::make_unique<Runtime>(*devices);
        RegisterScenes();
        SceneManager::LoadNow(1);
        Frames(330);  // the countdown and the HUD's slide-in
        ASSERT_NE(WeaponEffect::instance, nullptr);
        ASSERT_EQ(TouchControl::tc, 0);
    }
    void TearDown() override {
        Runtime::ResetAll();
        runtime.reset();
        devices.reset();
        stepped.reset();
        window.reset();
        Log::SetQuiet(false);
        std::filesystem::remove_all(dir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Frame();
    }
    Object& End(int i) const { return i == 0 ? *WeaponEffect::instance->weaponA : *WeaponEffect::instance->weaponB; }
    Vec2 At(int i) const { return End(i).transform.position().xy(); }
    // A world point in the window's pixels (y down), as mouse events carry them.
    Vec2 WindowPoint(Vec2 world) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(SDL_GetWindowFromID(1), &w, &h);
        return PlayArea::Fit(w, h).ToWindow(Camera::WorldToScreen(Vec3{world, 0}));
    }
    void Mouse(Uint32 type, Uint8 button, Vec2 world) {
        const Vec2 p = WindowPoint(world);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(p.x);
            e.motion.y = static_cast<Sint32>(p.y);
        } else {
            e.button.button = button;
            e.button.x = static_cast<Sint32>(p.x);
            e.button.y = static_cast<Sint32>(p.y);
        }
        SDL_PushEvent(&e);
    }
    void Finger(Uint32 type, SDL_FingerID finger, Vec2 world) {
        const Vec2 p = Camera::WorldToScreen(Vec3{world, 0});
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 77;
        e.tfinger.fingerId = finger;
        e.tfinger.x = p.x / static_cast<float>(Screen::width);
        e.tfinger.y = 1.f - p.y / static_cast<float>(Screen::height);
        SDL_PushEvent(&e);
    }
    // Both ends held, and the beam laid between them.
    void ExpectBothHeld() {
        EXPECT_EQ(TouchControl::tc, 2);
        const Vec2 mid = (At(0) + At(1)) * 0.5f;
        EXPECT_LT(Vec2::Distance(WeaponEffect::instance->object().transform.position().xy(), mid), 1.f);
        EXPECT_GT(Vec2::Distance(At(0), At(1)), 40.f);
    }

    std::filesystem::path dir;
    std::unique_ptr<SdlBackend> window;
    std::unique_ptr<Stepped> stepped;
    std::unique_ptr<DeviceFingers> devices;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(DeviceFingersTest, APadPluggedInDuringTheGamePlacesEachEndByItsStick) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    Frames(2);
    // Left stick up-left, right stick down (SDL's axes point down).
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -23170);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -23170);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    Frames(4);
    EXPECT_EQ(Input::lastDevice(), InputDevice::Pad);
    EXPECT_LT(Apart(Degrees(At(0)), 135.f), 2.f);
    EXPECT_LT(Apart(Degrees(At(1)), 270.f), 2.f);
    EXPECT_NEAR(At(0).Length(), TouchControl::maxDistance - 2.f, 1.f);  // pushed all the way: the outer edge
    ExpectBothHeld();
    // Released sticks leave the ends where they are, still held, the beam up.
    const Vec2 a = At(0), b = At(1);
    for (auto axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTY})
        SDL_JoystickSetVirtualAxis(stick, axis, 0);
    Frames(30);
    EXPECT_LT(Vec2::Distance(At(0), a), 0.5f);
    EXPECT_LT(Vec2::Distance(At(1), b), 0.5f);
    ExpectBothHeld();
    // A shoulder button lets go of both.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
    Frames(3);
    EXPECT_EQ(TouchControl::tc, 0);
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    Frames(2);
}

TEST_F(DeviceFingersTest, HeldKeysTurnEachEndRoundTheRingAtASteadySpeed) {
    const float a0 = Degrees(At(0)), b0 = Degrees(At(1));
    window->SendKey("A", true);
    window->SendKey("Left", true);
    Frames(16);  // a frame to grab, then 15 frames (a quarter of a second) of turning
    window->SendKey("A", false);
    window->SendKey("Left", false);
    Frames(10);
    EXPECT_EQ(Input::lastDevice(), InputDevice::Keys);
    const float turned = DeviceFingers::kTurnSpeed * 0.25f;
    EXPECT_NEAR(std::remainder(Degrees(At(0)) - a0, 360.f), turned, 8.f);  // both anticlockwise
    EXPECT_NEAR(std::remainder(Degrees(At(1)) - b0, 360.f), turned, 8.f);
    ExpectBothHeld();
    window->SendKey("Space", true);  // nothing under the mouse: Space lets go
    window->SendKey("Space", false);
    Frames(3);
    EXPECT_EQ(TouchControl::tc, 0);
}

TEST_F(DeviceFingersTest, TheMousePinsOneEndAndDragsTheOther) {
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, At(0));
    Frames(2);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, At(0));  // pinned where it is
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, At(0));
    Frames(2);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, At(1));
    Frames(2);
    Mouse(SDL_MOUSEMOTION, 0, {0, -80});
    Frames(2);
    EXPECT_EQ(Input::lastDevice(), InputDevice::Mouse);
    EXPECT_LT(Vec2::Distance(At(1), {0, -80}), 2.f);
    ExpectBothHeld();
}

TEST_F(DeviceFingersTest, TwoFingersHoldOneEndEach) {
    Finger(SDL_FINGERDOWN, 1, At(0));
    Finger(SDL_FINGERDOWN, 2, At(1));
    Frames(2);
    Finger(SDL_FINGERMOTION, 1, {0, 80});
    Finger(SDL_FINGERMOTION, 2, {0, -80});
    Frames(2);
    EXPECT_EQ(Input::lastDevice(), InputDevice::Touch);
    EXPECT_LT(Vec2::Distance(At(0), {0, 80}), 2.f);
    EXPECT_LT(Vec2::Distance(At(1), {0, -80}), 2.f);
    ExpectBothHeld();
}

TEST_F(DeviceFingersTest, KeysTurnTheEndTheMouseDoesNotHold) {
    const Vec2 held = At(0);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, held);
    Frames(2);
    const float b0 = Degrees(At(1));
    window->SendKey("D", true);  // end A's keys, while the mouse has end A
    Frames(16);
    window->SendKey("D", false);
    Frames(2);
    EXPECT_LT(Vec2::Distance(At(0), held), 2.f);
    EXPECT_NEAR(std::remainder(Degrees(At(1)) - b0, 360.f), -DeviceFingers::kTurnSpeed * 0.25f, 8.f);
    ExpectBothHeld();
}

TEST_F(DeviceFingersTest, APadPausesAndItsCrossAndButtonPressResume) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    auto press = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad, b, 1);
        Frames(1);
        SDL_JoystickSetVirtualButton(pad, b, 0);
        Frames(2);
    };
    Frames(2);
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(Time::timeScale, 0.f);
    for (int i = 0; i < 8 && !(EventSystem::focused() && EventSystem::focused()->object().name == "ResumeButton"); ++i)
        press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_NE(EventSystem::focused(), nullptr);
    ASSERT_EQ(EventSystem::focused()->object().name, "ResumeButton");
    press(SDL_CONTROLLER_BUTTON_A);
    Frames(2);
    EXPECT_EQ(Time::timeScale, 1.f);
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
}

TEST_F(DeviceFingersTest, EnterPressesTheFocusedButtonAsATap) {
    window->PressKey("Escape");
    Frames(2);
    ASSERT_EQ(Time::timeScale, 0.f);
    for (int i = 0; i < 8 && !(EventSystem::focused() && EventSystem::focused()->object().name == "ResumeButton"); ++i) {
        window->PressKey("Down");
        Frames(1);
    }
    ASSERT_NE(EventSystem::focused(), nullptr);
    window->PressKey("Return");
    Frames(3);
    EXPECT_EQ(Time::timeScale, 1.f);
}

}  // namespace
}  // namespace mw
