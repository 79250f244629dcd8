// Plays the first seconds of a game at full speed on the window backend: fixed 1/60 s frames, no
// drawing and no waiting, then hands over to the window as it is. Late-game pictures and the
// drawing benchmark start this way instead of waiting out ten minutes of play.
#pragma once

#include "engine/Backend.h"

namespace mw {

class FastForwardBackend final : public Backend {
public:
    // Game seconds (scaled clock) until which frames are not drawn.
    FastForwardBackend(Backend& inner, double untilGameSeconds) : inner_(inner), until_(untilGameSeconds) {}

    bool headless() const override { return inner_.headless(); }
    void Poll(BackendEvents& out) override { inner_.Poll(out); }
    double FrameSeconds() override;
    void Present() override;
    AudioDevice& audio() override { return inner_.audio(); }
    void FixPlayArea(int width, int height) override { inner_.FixPlayArea(width, height); }
    void SetTextInput(bool on, Rect area) override { inner_.SetTextInput(on, area); }
    bool forwarding() const;

private:
    Backend& inner_;
    double until_;
};

}  // namespace mw
