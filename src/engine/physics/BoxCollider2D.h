// A rectangular trigger, scaled by the object's world x and y scale and turned with it.
//
// Contract: as for every collider (Collider2D.h); `size` may be changed at any time and takes
// effect at the next step's sync.
#pragma once

#include "engine/physics/Collider2D.h"

namespace mw {

class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 s) : size(s) {}

    Vec2 size{1, 1};  // world units at scale 1

protected:
    ShapeKind kind() const override { return ShapeKind::Box; }
    Vec2 sizeParams() const override { return size; }
    void WriteShape(b2Shape& shape, Vec2 worldScale) const override;
};

}  // namespace mw
