#include "game/enemies/HomingMover.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/Planet.h"
#include "game/enemies/Meteorite.h"
#include "game/enemies/SpeedMeteorite.h"

namespace mw {

template <class Base>
Vec2 HomingMover<Base>::Up() const {
    float r = this->transform().rotation() * Base::radian;
    return {-Sin(r), Cos(r)};
}

template <class Base>
void HomingMover<Base>::FixedUpdate() {
    if (!targetTransform) {
        // The planet's instance stays set while the planet is hidden after a game over; a search
        // by tag would find nothing then and walk the whole scene every step.
        if (Planet* planet = Planet::instance) targetTransform = &planet->transform();
        else if (Object* tagged = Scene::Live().FindWithTag("Planet")) targetTransform = &tagged->transform;
    }
    Rigidbody2D* rb = this->rb;
    Vec2 here = rb ? rb->position() : this->transform().position().xy();
    Vec2 target = targetTransform ? targetTransform->position().xy() : Vec2{};
    direction = (target - here).Normalized();
    Vec2 up = Up();
    // z of (direction, 0) x (up, 0): positive when the target lies to the right of the nose.
    rotateAmount = direction.x * up.y - direction.y * up.x;
    if (rb) {
        rb->angularVelocity = -rotateAmount * rotateSpeed;
        rb->velocity = up * this->speed;
    }
}

template class HomingMover<Meteorite>;
template class HomingMover<SpeedMeteorite>;

}  // namespace mw
