// A shine that sweeps across an icon now and then, at random intervals.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace mw {

class IconShineEffect : public Component {
public:
    // Sweep start, end (excluded) and step in local units; set in the scene.
    int32_t min = 0;
    int32_t max = 0;
    int32_t movingDistance = 1;
    Wait delay{0.02f};  // per sweep step, scaled seconds

    void OnEnable() override;

private:
    Sequence Shine();
};

}  // namespace mw
