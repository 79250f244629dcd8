#include "game/enemies/spawn/SpawnDirectorBase.h"

#include "game/enemies/spawn/SpawnDirector.h"

namespace mw {

void SpawnDirectorBase::Start() {
    currentPhase = 1;
    StartSequence(MeteoriteCircuit());
    StartSequence(BonusCircuit());
    StartSequence(ComboCircuit());
    StartSequence(ExoticLaserCircuit());
    StartSequence(BaseHpSetting());
}

int32_t SpawnDirectorBase::GetRotation() { return SpawnDirector::Rotation(); }

void SpawnDirectorBase::MakeExoticLaser() { SpawnDirector::ExoticLaser(); }

Vec3 SpawnDirectorBase::RingPoint(float degrees) const { return SpawnDirector::RingPoint(radius, degrees); }

}  // namespace mw
