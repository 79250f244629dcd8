#include "game/enemies/HomingMeteorite.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/core/Planet.h"
#include "engine/physics/Rigidbody2D.h"

namespace mw {

Vec2 HomingMeteorite::Up() const {
    float r = transform().rotation() * radian;
    return {-std::sin(r), std::cos(r)};
}

void HomingMeteorite::FixedUpdate() {
    if (!targetTransform) {
        // The planet's instance stays set while the planet is hidden after a game over; a search
        // by tag would find nothing then and walk the whole scene every step.
        if (Planet* planet = Planet::instance) targetTransform = &planet->transform();
        else if (Object* tagged = Scene::Live().FindWithTag("Planet")) targetTransform = &tagged->transform;
    }
    Vec2 here = rb ? rb->position() : transform().position().xy();
    Vec2 target = targetTransform ? targetTransform->position().xy() : Vec2{};
    direction = (target - here).Normalized();
    Vec2 up = Up();
    // z of (direction, 0) x (up, 0): positive when the target lies to the right of the nose.
    rotateAmount = direction.x * up.y - direction.y * up.x;
    if (rb) {
        rb->angularVelocity = -rotateAmount * rotateSpeed;
        rb->velocity = up * speed;
    }
    KeepBarLevel();
}

void HomingMeteorite::Update() {
    Meteorite::Update();
    KeepBarLevel();
}

void HomingMeteorite::KeepBarLevel() {
    if (hpBarRotation) hpBarRotation->localRotation = -transform().localRotation;
}

}  // namespace mw
