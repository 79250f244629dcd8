/*
 * Moves the beam off the field and clears its overheat state, at the start and whenever WeaponOff
 * is called.
 */
#include "game/core/WeaponController.h"

#include "engine/Object.h"
#include "game/core/WeaponEffect.h"

namespace mw {

void WeaponController::Start() { WeaponOff(); }

void WeaponController::WeaponOff() {
    if (!weaponEffect) return;
    weaponEffect->transform.SetPosition({screenOffPosition.x, screenOffPosition.y, 0});
    if (auto* beam = weaponEffect->Get<WeaponEffect>()) {
        // WeaponEffect::Overheat polls this flag and ends once it reads false.
        beam->onOverheat = false;
        beam->overheatTimer = 0.f;
        if (beam->overheatEffect) beam->overheatEffect->SetActive(false);
    }
}

}  // namespace mw
