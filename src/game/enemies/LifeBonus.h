// The life bonus of any mode (`Manager` is the mode's game manager): gives back one life when it
// reaches the planet.
#pragma once

#include "game/enemies/BonusMeteorite.h"

namespace mw {

template <class Manager>
class LifeBonus : public BonusMeteorite {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace mw
