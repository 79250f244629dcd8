/*
 * Keeps the world's list of rigid bodies in step with enabling, and reads position and rotation
 * from the transform.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/Object.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace mw {

// Does nothing after OnDisable, which has already set the slot to -1.
Rigidbody2D::~Rigidbody2D() { PhysicsWorld::Get().DisableRigidbody(*this); }

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().EnableRigidbody(*this); }

void Rigidbody2D::OnDisable() { PhysicsWorld::Get().DisableRigidbody(*this); }

Vec2 Rigidbody2D::position() const { return transform().position().xy(); }

float Rigidbody2D::rotation() const { return transform().rotation(); }

}  // namespace mw
