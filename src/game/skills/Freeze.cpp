#include "game/skills/Freeze.h"

#include "engine/physics/Collider2D.h"

namespace mw {

void Freeze::OnEnable() {
    if (thisCollider) thisCollider->SetEnabled(false);
    StartSequence(Arm());
}

Sequence Freeze::Arm() {
    co_await Wait(freezeFirstDelay);
    // Switching the trigger on reports what already lies inside as entering.
    if (thisCollider) thisCollider->SetEnabled(true);
}

}  // namespace mw
