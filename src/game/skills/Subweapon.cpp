#include "game/skills/Subweapon.h"

#include "game/core/Player.h"

namespace mw {

void Subweapon::Update() {
    if (Player::instance) currentDamage = Player::instance->currentDamage * currentMagnification;
}

}  // namespace mw
