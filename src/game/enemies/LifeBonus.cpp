#include "game/enemies/LifeBonus.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyEffects.h"
#include "game/enemies/pools/O_LifeBonusText.h"
#include "game/modes/speed/SpeedModeManager.h"

namespace mw {

template <class Manager>
void LifeBonus<Manager>::OnTriggerEnter2D(Collider2D& other) {
    if (other.object().tag != "Planet" || !InPlay()) return;
    if (Manager* gm = Manager::instance) gm->Recovery();
    else Log::Write("Lifeorite: no game manager to give the life to");
    OnGetItemEffect();
    PlaceHere(EnemyEffects::Take<O_LifeBonusText>());
    object().SetActive(false);
}

template class LifeBonus<GameManager>;
template class LifeBonus<SpeedModeManager>;

}  // namespace mw
