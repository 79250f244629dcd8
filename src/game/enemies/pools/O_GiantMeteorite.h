// Pool of giant straight meteorites.
#pragma once

#include "game/enemies/DirectMeteorite.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_GiantMeteorite : public ObjectPool<O_GiantMeteorite, DirectMeteorite> {
public:
    O_GiantMeteorite() : ObjectPool(4) {}
};

}  // namespace mw
