// A circular trigger; its radius grows with the larger of the object's world x and y scale.
//
// Contract: as for every collider (Collider2D.h); `radius` may be changed at any time and takes
// effect at the next step's sync.
#pragma once

#include "engine/physics/Collider2D.h"

namespace mw {

class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float r) : radius(r) {}

    float radius = 0.5f;  // world units at scale 1

protected:
    ShapeKind kind() const override { return ShapeKind::Circle; }
    Vec2 sizeParams() const override { return {radius, radius}; }
    void WriteShape(b2Shape& shape, Vec2 worldScale) const override;
};

}  // namespace mw
