// The orthographic camera: centred on `position`, showing `orthographicSize` world units above and
// below the centre. Screen points are pixels from the play area's lower-left corner, y up.
// `shake` moves the picture only: drawing follows it, while touches and every other mapping of
// points keep to `position`, so a shake changes nothing in play.
//
// Contract: process-wide values on the main thread, read by the frame's drawing and by every point
// mapping; Runtime::ResetAll puts them back (Reset). Play may set `position` and
// `orthographicSize`; `shake` is for looks only.
#pragma once

#include "engine/Math.h"

namespace mw {

class Camera {
public:
    static inline Vec2 position{0, 0};
    // World units the picture is moved by, on top of `position`.
    static inline Vec2 shake{0, 0};
    // Half of the visible height in world units.
    static inline float orthographicSize = 480.f;
    static inline Color background{0.02f, 0.02f, 0.06f, 1};

    static void Reset() {
        position = {0, 0};
        shake = {0, 0};
        orthographicSize = 480.f;
        background = {0.02f, 0.02f, 0.06f, 1};
    }

    static float PixelsPerUnit();
    static Vec3 ScreenToWorld(Vec2 screen);
    static Vec2 WorldToScreen(Vec3 world);
    // Where the picture shows a world point: WorldToScreen moved by the shake.
    static Vec2 WorldToPicture(Vec3 world);
};

}  // namespace mw
