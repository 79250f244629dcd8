// Routes this frame's touches to the UI: hit tests, presses, clicks, drags.
#pragma once

namespace mw {

class EventSystem {
public:
    // Called once per frame after input is read and before per-frame callbacks.
    static void Process();
    static void Reset();
};

}  // namespace mw
