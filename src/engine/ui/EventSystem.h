// Routes this frame's touches to the UI: hit tests, presses, clicks, drags, wheel scrolling.
//
// Contract: Process runs once a frame after input is read and before per-frame callbacks; a
// handler that goes away mid-touch is forgotten, never called. The Graphic* from Raycast is valid
// for the current frame only.
#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace mw {

class Graphic;
class UiBehaviour;

class EventSystem {
public:
    // Called once per frame after input is read and before per-frame callbacks.
    static void Process();
    static void Reset();

    // True while this finger's touch began on a UI raycast target (the UI took it); also in the
    // frame it ends. Game input may skip such touches.
    static bool IsPointerOverUi(int64_t fingerId);
    // True when a live raycast target lies under the point (play-area pixels).
    static bool IsPointerOverUi(Vec2 position);
    // The topmost live raycast target under the point, or none.
    static Graphic* Raycast(Vec2 position);

    // How far (play-area pixels) a finger moves before a press becomes a drag of a scroll view.
    static inline float dragThreshold = 10;

    // A handler that goes away is dropped from every touch in progress.
    static void Forget(UiBehaviour* b);
};

}  // namespace mw
