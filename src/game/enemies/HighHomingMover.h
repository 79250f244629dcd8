// A homing mover that, once within 150 units of the planet, speeds up and turns harder, for the
// meteorites of any mode (`Homing` is the mode's homing meteorite).
#pragma once

#include "engine/Sequence.h"

namespace mw {

template <class Homing>
class HighHomingMover : public Homing {
public:
    static constexpr float accelDelay = 0.02f;  // scaled seconds between two gains
    static constexpr float accelRange = 150.f;  // world units from the target

    void OnEnable() override;
    Sequence Accel();
};

}  // namespace mw
