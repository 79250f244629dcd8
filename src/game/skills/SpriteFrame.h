// One frame of a sprite animation: a sprite name from the catalogue and a frame index in it.
#pragma once

#include <string>

namespace mw {

struct SpriteFrame {
    std::string sprite;
    int frame = 0;
};

}  // namespace mw
