/*
 * Ties the shared meteorite behaviour to the speed mode's player and manager singletons.
 */
#include "game/enemies/SpeedMeteorite.h"

#include "engine/Object.h"
#include "game/modes/speed/SpeedModeManager.h"
#include "game/modes/speed/SpeedPlayer.h"

namespace mw {

const AttackStats* SpeedMeteorite::Stats() const { return SpeedPlayer::instance; }

GameManagerBase* SpeedMeteorite::Manager() const { return SpeedModeManager::instance; }

void SpeedMeteorite::MeteoriteDestory() {
    // An inactive object is skipped, so a late call counts and drops nothing.
    if (!object().activeInHierarchy()) return;
    ++destroyedCount;
    ExplosionEffect();
    DropAndLeave();
}

}  // namespace mw
