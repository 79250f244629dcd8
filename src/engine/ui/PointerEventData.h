// What a UI handler is told about the finger that pressed, dragged or released it.
//
// Contract: plain values handed to a handler for the length of the call; copy what must outlive it.
#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace mw {

struct PointerEventData {
    int64_t fingerId = 0;
    Vec2 position;       // play-area pixels, lower-left origin, y up
    Vec2 delta;          // since the previous event of this finger
    Vec2 pressPosition;  // where the finger went down
};

}  // namespace mw
