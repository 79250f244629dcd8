/*
 * Starts the homing meteorite's usual activation, then a sequence that first waits for range and
 * afterwards only accelerates.
 */
#include "game/enemies/HighHomingMover.h"

#include "engine/Object.h"
#include "engine/Transform.h"
#include "game/enemies/HomingMeteorite.h"
#include "game/enemies/SpeedHomingMeteorite.h"

namespace mw {

template <class Homing>
void HighHomingMover<Homing>::OnEnable() {
    this->ActivationBase();
    this->StartSequence(Accel());
}

template <class Homing>
Sequence HighHomingMover<Homing>::Accel() {
    co_await Wait(2.f);
    for (;;) {
        Vec2 target = this->targetTransform ? this->targetTransform->position().xy() : Vec2{};
        if (Vec2::Distance(this->transform().position().xy(), target) <= accelRange) break;
        co_await Wait(accelDelay);
    }
    // Moving away again does not stop the gains, which come to a nominal 50 units of speed and 500
    // of rotateSpeed per second.
    for (;;) {
        this->speed += 1.f;
        this->rotateSpeed += 10.f;
        co_await Wait(accelDelay);
    }
}

template class HighHomingMover<HomingMeteorite>;
template class HighHomingMover<SpeedHomingMeteorite>;

}  // namespace mw
