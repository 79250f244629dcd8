/*
 * Advances the game by one frame per call, passing control from the backend's events through the
 * clock, scene, physics and input to drawing. Callbacks read their timing from Time's static
 * fields, so deltaTime is swapped to the fixed step while fixed updates run. Scaled time left in
 * the accumulator carries over to the next frame, which keeps fixed steps independent of the frame
 * rate. Quitting is decided before the clock moves.
 */
#include "engine/Runtime.h"

#include "engine/OnceFlag.h"
#include "engine/Random.h"

#include <algorithm>

#include "engine/Backend.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace mw {

Runtime::Runtime(Backend& backend) : backend_(backend) {
    current_ = this;
    AudioDevice::Install(&backend.audio());
}

Runtime::~Runtime() {
    // A runtime created later may have taken over current_, and destroying the older one must not
    // clear it.
    if (current_ == this) current_ = nullptr;
    AudioDevice::Install(nullptr);
}

void Runtime::ResetAll() {
    Scene::Live().Clear(true);
    SceneManager::ClearRegistry();
    Tween::Clear();
    Input::Reset();
    TextInput::Reset();
    quitRequested_ = false;
    closeHandler_ = nullptr;
    EventSystem::Reset();
    Physics2D::Reset();
    Time::Reset();
    Camera::Reset();
    RunMemory::ResetAll();
    Random::Reset();
}

bool Runtime::Frame() {
    BackendEvents events;
    backend_.Poll(events);
    // quitRequested_ is not cleared here, so further calls keep returning false until ResetAll.
    if (events.quit || quitRequested_) return false;
    if (events.close && !(closeHandler_ && closeHandler_())) return false;

    // A 0.5 s stall counts as 0.1 s, which is five 0.02 s steps at time scale 1 from an empty
    // accumulator.
    double real = std::min(backend_.FrameSeconds(), kMaxFrameSeconds);
    double scaled = real * static_cast<double>(Time::timeScale);
    ++Time::frameCount;
    Time::unscaledDeltaTime = static_cast<float>(real);
    Time::deltaTime = static_cast<float>(scaled);
    Time::unscaledTime += real;
    Time::time += scaled;

    Scene& scene = Scene::Live();
    // 1. scene change, deferred destruction, app pause
    SceneManager::ProcessPending();
    scene.DestroyPending();
    if (events.appPaused) scene.NotifyApplicationPause(*events.appPaused);

    // 2. first frames
    scene.RunStarts();

    // 3. fixed steps
    accumulator_ += scaled;
    const double fixed = Time::fixedDeltaTime;
    int steps = 0;
    // The tolerance accepts a step that rounding left a hair short. The time scale is read again
    // each round, so a fixed update that pauses the game stops further steps.
    while (accumulator_ + 1e-9 >= fixed && Time::timeScale > 0) {
        accumulator_ -= fixed;
        // At time scale 2, a 0.1 s frame holds ten steps: eight run, and the ninth pass drops the
        // remaining 0.04 s.
        if (++steps > kMaxFixedStepsPerFrame) {
            accumulator_ = 0;
            break;
        }
        Time::inFixedStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        scene.RunFixedUpdates();
        Physics2D::Step(Time::fixedDeltaTime);
        Time::inFixedStep = false;
    }
    // Per-frame callbacks need the frame's own delta back after the fixed steps.
    Time::deltaTime = static_cast<float>(scaled);

    // 4. input
    if (events.device) Input::NoteDevice(*events.device);
    Input::Apply(events.touches, events.scroll, events.back);
    TextInput::Apply(events.text);
    EventSystem::Process();

    // 5. per frame
    scene.RunUpdates();
    scene.RunLateUpdates();
    scene.RunWatches();
    scene.RunSequences();
    Tween::RunAll();

    // The keyboard follows the field that has it, from the next poll on: text is collected only
    // while one does.
    if (TextInput::active() != textInputOn_ || (textInputOn_ && TextInput::area() != textInputArea_)) {
        textInputOn_ = TextInput::active();
        textInputArea_ = TextInput::area();
        backend_.SetTextInput(textInputOn_, textInputArea_);
    }

    // 6. draw
    backend_.Present();
    return true;
}

}  // namespace mw
