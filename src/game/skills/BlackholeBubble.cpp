/*
 * Each activation starts two sequences: one steps the object inward along a fixed angle, the other
 * deactivates it.
 */
#include "game/skills/BlackholeBubble.h"

#include <cmath>

#include "engine/Object.h"

namespace mw {

void BlackholeBubble::OnEnable() {
    StartSequence(Lifetime());
    StartSequence(Inflow());
}

Sequence BlackholeBubble::Lifetime() {
    co_await Wait(wfs);
    object().SetActive(false);
}

Sequence BlackholeBubble::Inflow() {
    height = 36;
    // Draws 36 down to 18; 16 ends the loop undrawn.
    while (height > 16) {
        const float h = static_cast<float>(height);
        transform().localPosition = {Cos(originalRotation) * h, Sin(originalRotation) * h, 0.f};
        co_await Wait(delay);
        height -= 2;
    }
}

}  // namespace mw
