// Pool of homing meteorites.
#pragma once

#include "game/enemies/HomingMeteorite.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_HomingMeteorite : public ObjectPool<O_HomingMeteorite, HomingMeteorite> {
public:
    O_HomingMeteorite() : ObjectPool(8) {}
};

}  // namespace mw
