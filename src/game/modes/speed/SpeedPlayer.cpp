/*
 * Fills the attack statistics at Awake and sets the weapon distance, which is static and so
 * outlives this player.
 */
#include "game/modes/speed/SpeedPlayer.h"

#include "game/core/WeaponController.h"

namespace mw {

void SpeedPlayer::Awake() {
    static_cast<AttackStats&>(*this) = AttackStats{1.f, 0.1f, 1.5f, 0.f, 0.f, 0.f};
    WeaponController::maxDistance = 96.f;
}

}  // namespace mw
