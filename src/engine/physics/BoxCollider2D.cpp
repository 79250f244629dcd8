#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_polygon_shape.h>

#include "engine/physics/Physics2D.h"

namespace mw {

namespace {
// Box2D needs a box with some area; a box scaled to nothing is kept this thin (metres).
constexpr float kMinHalfExtent = 1e-6f;
}  // namespace

void BoxCollider2D::WriteShape(b2Shape& shape, Vec2 s) const {
    auto& box = static_cast<b2PolygonShape&>(shape);
    constexpr float k = 1.f / Physics2D::kUnitsPerMeter;
    float hx = std::max(std::fabs(size.x * s.x) * 0.5f * k, kMinHalfExtent);
    float hy = std::max(std::fabs(size.y * s.y) * 0.5f * k, kMinHalfExtent);
    box.SetAsBox(hx, hy, b2Vec2(offset.x * s.x * k, offset.y * s.y * k), 0.f);
    // Box2D adds a skin around polygons for stable contacts; triggers want the exact box.
    box.m_radius = 0.f;
}

}  // namespace mw
