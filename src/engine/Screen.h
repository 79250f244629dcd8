// The play area's size in pixels (the letter-boxed part of the window, or the headless screen).
#pragma once

namespace mw {

class Screen {
public:
    static inline int width = 1080;
    static inline int height = 2160;
};

}  // namespace mw
