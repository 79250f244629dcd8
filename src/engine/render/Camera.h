// The orthographic camera: centred on `position`, showing `orthographicSize` world units above and
// below the centre. Screen points are pixels from the play area's lower-left corner, y up.
#pragma once

#include "engine/Math.h"

namespace mw {

class Camera {
public:
    static inline Vec2 position{0, 0};
    // Half of the visible height in world units.
    static inline float orthographicSize = 480.f;
    static inline Color background{0.02f, 0.02f, 0.06f, 1};

    static void Reset() {
        position = {0, 0};
        orthographicSize = 480.f;
        background = {0.02f, 0.02f, 0.06f, 1};
    }

    static float PixelsPerUnit();
    static Vec3 ScreenToWorld(Vec2 screen);
    static Vec2 WorldToScreen(Vec3 world);
};

}  // namespace mw
