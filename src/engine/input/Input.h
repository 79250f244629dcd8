// This frame's touches, built from the backend's finger events (the mouse counts as one finger).
//
// Contract: the touches are rebuilt at step 4 of each frame and stay the same for the rest of it;
// a Touch is a value, so keep copies, not references, across frames. Finger ids stay the same
// from a finger's Began to its Ended or Canceled.
#pragma once

#include <vector>

#include "engine/input/Controls.h"
#include "engine/input/Touch.h"

namespace mw {

class Input {
public:
    static int touchCount() { return static_cast<int>(touches_.size()); }
    static const Touch& GetTouch(int i) { return touches_.at(static_cast<size_t>(i)); }
    static const std::vector<Touch>& touches() { return touches_; }
    // Mouse wheel notches this frame (positive: away from the user).
    static float scrollDelta() { return scroll_; }
    // The back key (Escape on a desktop) went down since the last frame. The first reader that acts
    // on it takes it, so one press closes one thing.
    static bool backPressed() { return back_; }
    static void TakeBack() { back_ = false; }
    // Test hook and bot: a back press for the next frame, as if the key had been pressed.
    static void PressBack() { backPending_ = true; }

    // The kind of device the player used last (touch until something else is used), so hints
    // can speak of the controls at hand.
    static InputDevice lastDevice() { return device_; }
    static void NoteDevice(InputDevice d) { device_ = d; }

    // Turns the events since the last frame into touches with phases. A finger that goes down and
    // up between two frames is seen as began in this frame and ended in the next.
    static void Apply(const std::vector<TouchEvent>& events, float scroll, bool back = false);
    static void Reset();

    // The fingers that are down (as Down events at their positions), and putting such a set back
    // in place of the fingers there are, as if they had been down for a while: a replay begins
    // with the fingers its game began with.
    static std::vector<TouchEvent> HeldFingers();
    static void RestoreHeld(const std::vector<TouchEvent>& held);

private:
    static inline std::vector<Touch> touches_;
    static inline float scroll_ = 0;
    static inline bool back_ = false;
    static inline bool backPending_ = false;
    static inline InputDevice device_ = InputDevice::Touch;
};

}  // namespace mw
