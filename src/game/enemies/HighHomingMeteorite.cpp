/*
 * Adds a sequence to the usual activation: after 2 s it polls the distance to the target, and once
 * in range it raises speed and turn rate step by step.
 */
#include "game/enemies/HighHomingMeteorite.h"

#include "engine/Object.h"

namespace mw {

void HighHomingMeteorite::OnEnable() {
    ActivationBase();
    StartSequence(Accel());
}

Sequence HighHomingMeteorite::Accel() {
    co_await Wait(2.f);
    for (;;) {
        Vec2 target = targetTransform ? targetTransform->position().xy() : Vec2{};
        if (Vec2::Distance(transform().position().xy(), target) <= accelRange) break;
        co_await Wait(accelDelay);
    }
    for (;;) {
        speed += 1.f;
        rotateSpeed += 10.f;
        co_await Wait(accelDelay);
    }
}

}  // namespace mw
