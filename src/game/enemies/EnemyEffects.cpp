/*
 * Forwards a shake request to the live CameraShake, or drops it when none exists.
 */
#include "game/enemies/EnemyEffects.h"

#include "game/presentation/CameraShake.h"

namespace mw::EnemyEffects {

void Shake(float duration, float magnitude) {
    if (CameraShake* shake = CameraShake::instance) shake->SubShake(duration, magnitude);
}

}  // namespace mw::EnemyEffects
