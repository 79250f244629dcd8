/*
 * Acts on the first contact with the planet while the bonus is in play: life, effects, then
 * deactivation.
 */
#include "game/enemies/LifeBonus.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/core/GameManagerBase.h"
#include "game/core/LiveMode.h"
#include "game/enemies/EnemyEffects.h"
#include "game/enemies/pools/O_LifeBonusText.h"

namespace mw {

void LifeBonus::OnTriggerEnter2D(Collider2D& other) {
    if (other.object().tag != "Planet" || !InPlay()) return;
    // Without a manager the life is only logged as lost, but the pickup still shows its effects
    // and leaves.
    if (GameManagerBase* gm = LiveMode::Manager()) gm->Recovery();
    else Log::Write("Lifeorite: no game manager to give the life to");
    OnGetItemEffect();
    PlaceHere(EnemyEffects::Take<O_LifeBonusText>());
    object().SetActive(false);
}

}  // namespace mw
