/*
 * Gives a life through the original mode's manager when the planet is touched, then shows the
 * pickup and deactivates it.
 */
#include "game/enemies/Lifeorite.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/core/GameManager.h"
#include "game/core/LiveMode.h"
#include "game/enemies/EnemyEffects.h"
#include "game/enemies/pools/O_LifeBonusText.h"

namespace mw {

void Lifeorite::OnTriggerEnter2D(Collider2D& other) {
    // Contacts with other tags, or after the bonus has left play, change nothing.
    if (other.object().tag != "Planet" || !InPlay()) return;
    if (GameManager* gm = LiveMode::Game()) gm->Recovery();
    else Log::Write("Lifeorite: no game manager to give the life to");
    OnGetItemEffect();
    PlaceHere(EnemyEffects::Take<O_LifeBonusText>());
    object().SetActive(false);
}

}  // namespace mw
