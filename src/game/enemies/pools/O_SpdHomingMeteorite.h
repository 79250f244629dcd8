// Pool of speed-mode homing meteorites.
#pragma once

#include "game/enemies/SpeedHomingMeteorite.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_SpdHomingMeteorite : public ObjectPool<O_SpdHomingMeteorite, SpeedHomingMeteorite> {
public:
    O_SpdHomingMeteorite() : ObjectPool(8) {}
};

}  // namespace mw
