#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_polygon_shape.h>

namespace mw {

namespace {
// The shape tests need a box with some area; a box scaled to nothing is kept this thin (units).
constexpr float kMinHalfExtent = 1e-4f;
}  // namespace

void BoxCollider2D::WriteShape(b2Shape& shape, Vec2 s) const {
    auto& box = static_cast<b2PolygonShape&>(shape);
    float hx = std::max(std::fabs(size.x * s.x) * 0.5f, kMinHalfExtent);
    float hy = std::max(std::fabs(size.y * s.y) * 0.5f, kMinHalfExtent);
    // Moved by hand: Box2D's form with a centre takes an angle, turned by the C library's sine.
    box.SetAsBox(hx, hy);
    b2Vec2 centre(offset.x * s.x, offset.y * s.y);
    for (int i = 0; i < box.m_count; ++i) box.m_vertices[i] += centre;
    box.m_centroid = centre;
    // Box2D gives polygons a skin for stable contacts; triggers want the exact box.
    box.m_radius = 0.f;
}

}  // namespace mw
