// A moving body: the physics step carries its object (and the triggers on it) along its velocity.
//
// Contract: the body moves its object only in fixed steps, so it stops with the time scale at 0;
// game code may move the transform between steps and the body takes it from there. It belongs
// to its object and goes with it.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace mw {

enum class RigidbodyType2D { Dynamic, Kinematic };

class Rigidbody2D : public Component {
public:
    Rigidbody2D() : Component(PhysicsRole::Rigidbody) {}
    ~Rigidbody2D() override;

    Vec2 velocity;              // world units per second of scaled time
    float angularVelocity = 0;  // degrees per second of scaled time, counter-clockwise
    // Both move the same way here (nothing collides); kept for scene data.
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    // The world has no gravity; kept for scene data.
    float gravityScale = 0;
    // Fast small bodies: also report triggers passed over between two steps (an enter on the
    // step of the pass, an exit on the next one).
    bool sweep = false;

    Vec2 position() const;
    float rotation() const;  // degrees

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    int slot_ = -1;   // index in the world's rigid-body list
    int linked_ = 0;  // live colliders on this object whose bodies it drives
};

}  // namespace mw
