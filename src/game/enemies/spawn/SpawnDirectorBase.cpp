/*
 * Starts the five sequences of a wave-playing director and turns each spawn request into a
 * SpawnOrder for a pool. The caller's numbers are joined there with the fixed traits that KindOf
 * gives for the kind.
 */
#include "game/enemies/spawn/SpawnDirectorBase.h"

#include "game/enemies/spawn/SpawnCalls.h"

namespace mw {

void SpawnDirectorBase::Start() {
    // Set before the sequences start, so that none of them reads a phase left from earlier.
    currentPhase = 1;
    StartSequence(MeteoriteCircuit());
    StartSequence(BonusCircuit());
    StartSequence(ComboCircuit());
    StartSequence(ExoticLaserCircuit());
    StartSequence(BaseHpSetting());
}

int32_t SpawnDirectorBase::GetRotation() { return SpawnCalls::GetRotation(); }

void SpawnDirectorBase::Order(MeteoriteKind kind, const KindPool& pool, float rotation, int32_t speed,
                              float rotateSpeed, float hp, int32_t exp) {
    // A kind whose pool entry has no make function is skipped silently.
    if (!pool.make) return;
    SpawnOrder o;
    o.at = RingPoint(rotation);
    o.rotation = rotation;
    o.speed = speed;
    o.rotateSpeed = rotateSpeed;
    o.hp = hp;
    o.exp = exp;
    const MeteoriteKindEntry& k = KindOf(kind);
    o.homing = k.homing;
    o.headingLow = k.headingLow;
    o.headingHigh = k.headingHigh;
    switch (k.sprites) {
        case MeteoriteSprites::Small: o.sprites = meteoritesS; break;
        case MeteoriteSprites::Middle: o.sprites = meteoritesM; break;
        case MeteoriteSprites::Giant: o.sprites = meteoritesL; break;
    }
    pool.make(o);
}

}  // namespace mw
