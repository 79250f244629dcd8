// Straight flight through the centre of the ring after a short pause at spawn, for the meteorites
// of any mode (`Base` is the mode's meteorite).
#pragma once

#include "engine/Math.h"
#include "engine/Sequence.h"

namespace mw {

template <class Base>
class DirectMover : public Base {
public:
    void OnEnable() override;
    Sequence MeteoriteMoving();
    // Velocity from `speed` along the current heading (black-hole and freeze slowdowns).
    void SpeedModify();

    Vec3 direction() const { return direction_; }

private:
    Vec3 direction_;  // unit heading; zero until the first delay has passed
};

}  // namespace mw
