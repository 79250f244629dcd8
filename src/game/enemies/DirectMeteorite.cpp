/*
 * Holds the meteorite still for firstDelay, sends it across the ring's centre, and keeps its
 * velocity in step with speed through a watch.
 */
#include "game/enemies/DirectMeteorite.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/physics/Rigidbody2D.h"

namespace mw {

void DirectMeteorite::OnEnable() {
    ActivationBase();
    // While this is zero, a speed change seen by the watch still yields zero velocity, so the
    // pause holds.
    direction_ = {};
    // A reused copy must not keep its last flight during the first delay.
    if (rb) {
        rb->velocity = {};
        rb->angularVelocity = 0;
    }
    StartSequence(MeteoriteMoving());
    object().Watch<float>([this] { return speed; }, [this](const float&) { SpeedModify(); });
}

Sequence DirectMeteorite::MeteoriteMoving() {
    co_await Wait(firstDelay);
    float heading = (originalRotation + 180.f + Random::Range(-2.f, 2.f)) * radian;
    direction_ = {std::cos(heading), std::sin(heading), 0};
    if (rb) rb->velocity = direction_.xy() * speed;
}

void DirectMeteorite::SpeedModify() {
    if (rb) rb->velocity = direction_.xy() * speed;
}

}  // namespace mw
