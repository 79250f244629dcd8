#include "engine/physics/Collider2D.h"

#include <box2d/b2_shape.h>

#include "engine/Object.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace mw {

namespace {
// Ids start at one and are never reused, so a pair key never names a freed collider's successor.
uint32_t g_nextColliderId = 1;
}  // namespace

Collider2D::Collider2D() : Component(PhysicsRole::Collider), id_(g_nextColliderId++) {}

Collider2D::~Collider2D() { PhysicsWorld::Get().DestroyCollider(*this); }

void Collider2D::OnEnable() { PhysicsWorld::Get().EnableCollider(*this); }

void Collider2D::OnDisable() { PhysicsWorld::Get().DisableCollider(*this); }

Rigidbody2D* Collider2D::attachedRigidbody() const { return object().GetInParent<Rigidbody2D>(); }

bool Collider2D::OverlapPoint(Vec2 p) const {
    if (!bodyOn_ || !placed_) return false;
    return shape_->TestPoint(PhysicsWorld::PoseOf(*this), b2Vec2(p.x, p.y));
}

}  // namespace mw
