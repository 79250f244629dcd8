// The frame loop. Each frame, in this order:
//   1. a scene change requested earlier: the old scene's objects are discarded (persistent ones
//      and statics stay) and the new scene is built, creation callbacks as objects are made;
//      objects destroyed last frame go; app pause notifications are delivered;
//   2. first-frame callbacks of components that have not had one, by execution order (pools
//      first), then creation order;
//   3. fixed steps: the scaled frame time goes into an accumulator; for each 0.02 s in it the
//      fixed-step callbacks run, then one physics step, then that step's overlap callbacks
//      (time scale 0: no fixed steps);
//   4. input: this frame's touches, then the UI's hit tests and clicks;
//   5. per-frame callbacks, then the late per-frame callbacks, then value-changed watches (also
//      while paused), then timed sequences whose wait has run out, then tweens;
//   6. drawing (window backend only).
//
// Contract: one runtime runs at a time, on the main thread, over a backend it does not own (which
// must outlive it); current() is it, or null. Everything a frame touches (the live scene, input,
// physics, tweens, the clock, the random streams) is process-wide state that ResetAll puts back as
// a new process has it, so runs and tests in one process never see each other's leftovers.
#pragma once

#include <functional>

#include "engine/Math.h"

#include <cstdint>

namespace mw {

class Backend;

class Runtime {
public:
    explicit Runtime(Backend& backend);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Runs one frame; false once the backend asks to quit.
    bool Frame();
    Backend& backend() const { return backend_; }
    // Scaled seconds not yet taken by fixed steps; a replay puts back the value a game began with.
    double accumulator() const { return accumulator_; }
    void SetAccumulator(double seconds) { accumulator_ = seconds; }
    static Runtime* current() { return current_; }

    // The game asks to end (the menu's back key): the next frame returns false.
    static void RequestQuit() { quitRequested_ = true; }
    // What the window's close button does: the handler returns true when the game takes the
    // request (it asks the player first); without a handler, or when it returns false, it quits.
    static void SetCloseHandler(std::function<bool()> handler) { closeHandler_ = std::move(handler); }
    static bool quitRequested() { return quitRequested_; }

    // Forgets every object, scene, tween, input and physics state, and resets the clock.
    static void ResetAll();

    // Longest frame the game simulates at once (real seconds); longer stalls are cut.
    static constexpr double kMaxFrameSeconds = 0.1;
    // Fixed steps per frame at most, so a slow machine does not spiral.
    static constexpr int kMaxFixedStepsPerFrame = 8;

private:
    Backend& backend_;
    double accumulator_ = 0;
    bool textInputOn_ = false;  // what the backend was last told
    Rect textInputArea_{};
    static inline Runtime* current_ = nullptr;
    static inline bool quitRequested_ = false;
    static inline std::function<bool()> closeHandler_;
};

}  // namespace mw
