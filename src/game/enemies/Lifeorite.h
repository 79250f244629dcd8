// The life bonus: gives back one life when it reaches the planet.
#pragma once

#include "game/enemies/BonusMeteorite.h"

namespace mw {

class Lifeorite : public BonusMeteorite {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace mw
