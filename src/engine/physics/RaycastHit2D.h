// What a 2D ray cast found: the closest trigger along the ray, where and how far.
//
// Contract: a value of the query that made it. `collider` points at a live collider of the scene
// and stays valid until that collider's object is destroyed (at the earliest the start of the next
// frame); do not keep it across frames.
#pragma once

#include "engine/Math.h"

namespace mw {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // null when nothing was hit
    Vec2 point;                      // world units
    float distance = 0;              // world units from the origin; 0 when the ray starts inside
    Vec2 normal;                     // unit surface normal; minus the direction for a start inside

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace mw
