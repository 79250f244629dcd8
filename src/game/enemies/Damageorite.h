// The damage bonus: touched by a weapon end it raises the player's damage by 5 %.
#pragma once

#include "game/enemies/BonusMeteorite.h"

namespace mw {

class Damageorite : public BonusMeteorite {
public:
    static constexpr float damageFactor = 1.05f;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace mw
