// The life bonus of every mode: gives the live mode's manager one life back when it reaches the
// planet.
#pragma once

#include "game/enemies/BonusMeteorite.h"

namespace mw {

class LifeBonus : public BonusMeteorite {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace mw
