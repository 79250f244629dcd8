// The play area's size in pixels (the letter-boxed part of the window, or the headless screen).
//
// Contract: the backend writes the size at the start of each frame; it does not change during a
// frame, so a value read in a callback holds for the rest of it. Read it again next frame: a
// resized window changes it.
#pragma once

namespace mw {

class Screen {
public:
    static inline int width = 1080;
    static inline int height = 2160;
};

}  // namespace mw
