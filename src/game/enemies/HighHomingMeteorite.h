// A homing meteorite that, once within 150 units of the planet, speeds up and turns harder.
#pragma once

#include "engine/Sequence.h"
#include "game/enemies/HomingMeteorite.h"

namespace mw {

class HighHomingMeteorite : public HomingMeteorite {
public:
    static constexpr float accelDelay = 0.02f;  // scaled seconds between two gains
    static constexpr float accelRange = 150.f;  // world units from the target

    void OnEnable() override;
    Sequence Accel();
};

}  // namespace mw
