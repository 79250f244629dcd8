// A meteorite that flies straight through the centre of the ring after a short pause at spawn.
#pragma once

#include "engine/Math.h"
#include "engine/Sequence.h"
#include "game/enemies/Meteorite.h"

namespace mw {

class DirectMeteorite : public Meteorite {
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
