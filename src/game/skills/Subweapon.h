// Stand-in for the turning sub-weapon until it is built: the level and damage others read.
#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace mw {

class Subweapon : public Component, public Singleton<Subweapon> {
public:
    int32_t currentSubweaponLevel = 0;
    float currentMagnification = 0.3f;
    float currentDamage = 0.f;  // the player's damage times currentMagnification

    void Update() override;
};

}  // namespace mw
