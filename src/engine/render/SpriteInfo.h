// One sprite of the catalogue: its frame count, pixel size, pivot and animation rate.
//
// Contract: plain values; the catalogue owns the entries and its const references stay good while
// its generation() is unchanged (SpriteCatalog.h).
#pragma once

#include <string>

#include "engine/Math.h"

namespace mw {

struct SpriteInfo {
    std::string name;
    int frames = 1;
    int width = 16, height = 16;  // pixels of one frame (1 pixel = 1 world unit at scale 1)
    Vec2 pivot{0.5f, 0.5f};       // 0..1 of the frame from its lower-left corner
    float fps = 0;                // frames per second of scaled time; 0 for stills
    bool loop = false;
    // The placeholder drawn in code because not even its picture exists.
    bool builtIn = false;
};

}  // namespace mw
