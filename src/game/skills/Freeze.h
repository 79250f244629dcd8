// A freeze field placed around the planet: its trigger (tag "Freeze") starts acting 0.4 s after it
// is placed, and meteorites that enter it slow down.
#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace mw {

class Collider2D;

class Freeze : public Component {
public:
    Collider2D* thisCollider = nullptr;             // scene
    static constexpr float freezeFirstDelay = 0.4f;  // scaled seconds before the trigger acts

    void OnEnable() override;

private:
    Sequence Arm();
};

}  // namespace mw
