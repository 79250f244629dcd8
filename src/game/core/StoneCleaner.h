// Sweeps every meteorite off the field at a revive: a trigger on the planet that grows fast and
// returns what it touches to the pools without rewards.
#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace mw {

class StoneCleaner : public Component {
public:
    void OnEnable() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    Sequence Grow();
};

}  // namespace mw
