// Pool of damage bonus meteorites.
#pragma once

#include "game/enemies/Damageorite.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_Damageorite : public ObjectPool<O_Damageorite, Damageorite> {
public:
    O_Damageorite() : ObjectPool(1) {}
};

}  // namespace mw
