// What the frame loop needs from a platform: events, frame time, drawing and sound.
//
// Contract: the runtime calls the backend from the main thread only, once per frame in the order
// Poll, FrameSeconds, then Present; the backend owns its window, audio device and fonts, and the
// runtime holds a reference to it, so a backend outlives the runtime built on it. Game code never
// sees a backend: it asks the engine's Time, Input, Screen and Audio instead.
#pragma once

#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/input/Controls.h"
#include "engine/input/TextInput.h"
#include "engine/input/Touch.h"

namespace mw {

class AudioDevice;

struct BackendEvents {
    std::vector<TouchEvent> touches;
    float scroll = 0;
    bool back = false;  // the back key was pressed (Escape on a desktop)
    bool quit = false;
    bool close = false;  // the window's close button: the game may ask first (Runtime::SetCloseHandler)
    std::optional<bool> appPaused;  // set when the app went to the background (true) or came back
    // Keyboard and gamepad, by meaning. The game sees them only as the touches a wrapper makes of
    // them, so a recorded game holds all it was given.
    Controls controls;
    // The kind of device that gave the last input of this poll, if any did.
    std::optional<InputDevice> device;
    // Typed text, collected only while text input is on (SetTextInput).
    TextEvents text;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool headless() const = 0;
    // Collects what happened since the last frame; also updates Screen's size.
    virtual void Poll(BackendEvents& out) = 0;
    // Real seconds since the previous frame (headless: exactly 1/60).
    virtual double FrameSeconds() = 0;
    // Draws the live scene and waits for the frame's slot.
    virtual void Present() = 0;
    virtual AudioDevice& audio() = 0;
    // Replays: the game sees a play area of this size in pixels whatever the window, and touches
    // arrive in its pixels; the picture is scaled to the window's play area. 0 x 0: the window's
    // own size again. Headless backends need nothing, since the game never draws there.
    virtual void FixPlayArea(int /*width*/, int /*height*/) {}
    // A text field has the keyboard (on) or none has: collect typed text and composition from the
    // next poll on, and show a screen keyboard where the platform has one. `area` is the field in
    // play-area pixels. Called only when the wish changes.
    virtual void SetTextInput(bool /*on*/, Rect /*area*/) {}
};

}  // namespace mw
