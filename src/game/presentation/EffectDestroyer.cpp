#include "game/presentation/EffectDestroyer.h"

#include "engine/Object.h"

namespace mw {

void EffectDestroyer::Awake() { wfs = Wait(delay); }

void EffectDestroyer::OnEnable() {
    // Made afresh so a `delay` set after creation (a builder outside a build scope) still counts.
    wfs = Wait(delay);
    StartSequence(Life());
}

Sequence EffectDestroyer::Life() {
    co_await wfs;
    object().SetActive(false);
}

}  // namespace mw
