// Pool of strong-homing meteorites.
#pragma once

#include "game/enemies/HighHomingMeteorite.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_HighHomingMeteorite : public ObjectPool<O_HighHomingMeteorite, HighHomingMeteorite> {
public:
    O_HighHomingMeteorite() : ObjectPool(4) {}
};

}  // namespace mw
