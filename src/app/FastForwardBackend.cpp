#include "app/FastForwardBackend.h"

#include "engine/Time.h"

namespace mw {

// A game left paused (time scale 0) ends the skip after ten minutes of frames anyway.
bool FastForwardBackend::forwarding() const { return Time::time + 1e-9 < until_ && Time::unscaledTime < until_ + 600; }

double FastForwardBackend::FrameSeconds() {
    // The window's clock keeps running, so the first drawn frame does not see the whole skip.
    double real = inner_.FrameSeconds();
    return forwarding() ? 1.0 / 60.0 : real;
}

void FastForwardBackend::Present() {
    if (!forwarding()) inner_.Present();
}

}  // namespace mw
