// Straight flight for any meteorite kind: a short pause at spawn, then a line through the centre of
// the ring at `speed`, re-aimed whenever the speed changes (black-hole and freeze slowdowns).
#pragma once

#include <cmath>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "engine/physics/Rigidbody2D.h"

namespace mw {

template <class Kind>
class StraightMover : public Kind {
public:
    void OnEnable() override {
        this->ActivationBase();
        direction_ = {};
        // A reused copy must not keep its last flight during the first delay.
        if (this->rb) {
            this->rb->velocity = {};
            this->rb->angularVelocity = 0;
        }
        this->StartSequence(MeteoriteMoving());
        speedSeen_ = false;
    }

    // Where a watch of the speed would look, after every per-frame callback: a changed speed (the
    // first look counts as a change) re-aims the flight.
    void LateUpdate() override {
        if (speedSeen_ && this->speed == lastSpeed_) return;
        speedSeen_ = true;
        lastSpeed_ = this->speed;
        SpeedModify();
    }

    Sequence MeteoriteMoving() {
        co_await Wait(Kind::firstDelay);
        float heading = (this->originalRotation + 180.f + Random::Range(-2.f, 2.f)) * Kind::radian;
        direction_ = {Cos(heading), Sin(heading), 0};
        if (this->rb) this->rb->velocity = direction_.xy() * this->speed;
    }

    // Velocity from `speed` along the current heading.
    void SpeedModify() {
        if (this->rb) this->rb->velocity = direction_.xy() * this->speed;
    }

    Vec3 direction() const { return direction_; }

private:
    Vec3 direction_;  // unit heading; zero until the first delay has passed
    float lastSpeed_ = 0.f;
    bool speedSeen_ = false;
};

}  // namespace mw
