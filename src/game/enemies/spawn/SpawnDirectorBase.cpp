/*
 * Sets the first phase and then starts the five sequences, so that a sequence drawing by phase
 * finds it already reset.
 */
#include "game/enemies/spawn/SpawnDirectorBase.h"

#include "game/enemies/spawn/SpawnCalls.h"

namespace mw {

void SpawnDirectorBase::Start() {
    currentPhase = 1;
    StartSequence(MeteoriteCircuit());
    StartSequence(BonusCircuit());
    StartSequence(ComboCircuit());
    StartSequence(ExoticLaserCircuit());
    StartSequence(BaseHpSetting());
}

int32_t SpawnDirectorBase::GetRotation() { return SpawnCalls::GetRotation(); }

}  // namespace mw
