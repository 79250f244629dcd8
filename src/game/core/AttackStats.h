// The attack statistics a meteorite reads for every hit. Each mode's player holds one set: the
// original mode's skills raise them, the speed mode keeps them fixed.
#pragma once

namespace mw {

struct AttackStats {
    float currentDamage = 1.f;
    float currentCriticalChance = 0.1f;
    float currentCriticalDamage = 1.5f;  // factor of a critical hit
    float currentCoreBreakChance = 0.f;
    float currentShockwaveChance = 0.f;
    float currentThreeCushionChance = 0.f;
};

}  // namespace mw
