// A backend that sits on another one and hands every call down to it: the base of the wrappers
// that add input (keys and pads as fingers, the bot) or change the clock, each overriding only
// what it changes.
//
// Contract: it does not own the backend it wraps, which must outlive it; wrappers stack (the
// outermost is the one the runtime is given) and each passes on every call it does not change, in
// order, on the main thread.
#pragma once

#include "engine/Backend.h"

namespace mw {

class BackendWrapper : public Backend {
public:
    explicit BackendWrapper(Backend& inner) : inner_(inner) {}

    bool headless() const override { return inner_.headless(); }
    void Poll(BackendEvents& out) override { inner_.Poll(out); }
    double FrameSeconds() override { return inner_.FrameSeconds(); }
    void Present() override { inner_.Present(); }
    AudioDevice& audio() override { return inner_.audio(); }
    void FixPlayArea(int width, int height) override { inner_.FixPlayArea(width, height); }
    void SetTextInput(bool on, Rect area) override { inner_.SetTextInput(on, area); }

protected:
    Backend& inner_;
};

}  // namespace mw
