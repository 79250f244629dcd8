/*
 * Gives the damage bonus once per activation when a weapon end touches it, then shows the effects
 * and leaves play.
 */
#include "game/enemies/Damageorite.h"

#include "engine/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/core/Player.h"
#include "game/enemies/EnemyEffects.h"
#include "game/enemies/pools/O_DamageBonusText.h"

namespace mw {

void Damageorite::OnTriggerEnter2D(Collider2D& other) {
    if (other.object().tag != "Point" || !InPlay()) return;
    // Pick-ups compound: two give 1.05 * 1.05 = 1.1025.
    if (Player* p = Player::instance) p->currentDamage *= damageFactor;
    OnGetItemEffect();
    PlaceHere(EnemyEffects::Take<O_DamageBonusText>());
    object().SetActive(false);
}

}  // namespace mw
