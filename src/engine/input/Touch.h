// One finger on the screen as the game sees it in a frame.
//
// Contract: plain values, copied freely: positions are play-area pixels from the lower-left
// corner, y up; a finger id is the same for one press from Began to Ended or Canceled.
#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace mw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int64_t fingerId = 0;
    Vec2 position;       // play-area pixels, lower-left origin, y up
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// What a backend reports between two frames.
struct TouchEvent {
    enum class Kind { Down, Move, Up, Cancel };
    int64_t fingerId = 0;
    Kind kind = Kind::Down;
    Vec2 position;
};

}  // namespace mw
