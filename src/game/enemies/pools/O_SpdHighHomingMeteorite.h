// Pool of speed-mode strong homing meteorites.
#pragma once

#include "game/enemies/SpeedHighHomingMeteorite.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_SpdHighHomingMeteorite : public ObjectPool<O_SpdHighHomingMeteorite, SpeedHighHomingMeteorite> {
public:
    O_SpdHighHomingMeteorite() : ObjectPool(4) {}
};

}  // namespace mw
