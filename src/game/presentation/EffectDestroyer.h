// Returns a pooled effect to its pool a fixed time after each activation.
#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace mw {

class EffectDestroyer : public Component {
public:
    float delay = 1.f;  // life time, scaled seconds; set per effect in the scene
    Wait wfs{0.f};      // a wait of `delay`, made on creation and again on each activation

    void Awake() override;
    void OnEnable() override;

private:
    Sequence Life();
};

}  // namespace mw
