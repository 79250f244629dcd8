// A bubble drawn into a black hole: each time it is shown it steps in towards the centre along
// its own direction and hides itself again.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace mw {

class BlackholeBubble : public Component {
public:
    static constexpr float radian = 0.017453292f;
    static constexpr float wfs = 0.392f;    // scaled seconds the bubble stays
    float originalRotation = 0.f;           // radians, scene: its direction from the centre
    int32_t height = 36;                    // current distance from the centre
    static constexpr float delay = 0.02f;   // scaled seconds per inward step

    void OnEnable() override;

    Sequence Lifetime();
    Sequence Inflow();
};

}  // namespace mw
