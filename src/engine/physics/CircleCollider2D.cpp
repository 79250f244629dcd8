#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_circle_shape.h>

namespace mw {

void CircleCollider2D::WriteShape(b2Shape& shape, Vec2 s) const {
    auto& circle = static_cast<b2CircleShape&>(shape);
    float grow = std::max(std::fabs(s.x), std::fabs(s.y));
    // A zero radius still makes a valid shape (a point).
    circle.m_radius = std::max(std::fabs(radius) * grow, 0.f);
    circle.m_p.Set(offset.x * s.x, offset.y * s.y);
}

}  // namespace mw
