/*
 * Holds a meteorite still for the first delay, then sends it across the ring with one velocity
 * setting. OnEnable clears the old heading and starts the sequence that picks a new one; from then
 * on a watch on speed calls SpeedModify, so slowdowns reach the body without a per-step update.
 */
#include "game/enemies/DirectMover.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/enemies/Meteorite.h"
#include "game/enemies/SpeedMeteorite.h"

namespace mw {

template <class Base>
void DirectMover<Base>::OnEnable() {
    this->ActivationBase();
    direction_ = {};
    // A reused copy must not keep its last flight during the first delay.
    if (this->rb) {
        this->rb->velocity = {};
        this->rb->angularVelocity = 0;
    }
    this->StartSequence(MeteoriteMoving());
    this->object().template Watch<float>([this] { return this->speed; }, [this](const float&) { SpeedModify(); });
}

template <class Base>
Sequence DirectMover<Base>::MeteoriteMoving() {
    co_await Wait(Base::firstDelay);
    // An originalRotation of 90 gives a heading between 268 and 272 degrees: back through the
    // centre, give or take 2 degrees.
    float heading = (this->originalRotation + 180.f + Random::Range(-2.f, 2.f)) * Base::radian;
    direction_ = {std::cos(heading), std::sin(heading), 0};
    if (this->rb) this->rb->velocity = direction_.xy() * this->speed;
}

template <class Base>
void DirectMover<Base>::SpeedModify() {
    if (this->rb) this->rb->velocity = direction_.xy() * this->speed;
}

template class DirectMover<Meteorite>;
template class DirectMover<SpeedMeteorite>;

}  // namespace mw
