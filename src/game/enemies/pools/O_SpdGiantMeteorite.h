// Pool of speed-mode giant straight meteorites.
#pragma once

#include "game/enemies/SpeedDirectMeteorite.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_SpdGiantMeteorite : public ObjectPool<O_SpdGiantMeteorite, SpeedDirectMeteorite> {
public:
    O_SpdGiantMeteorite() : ObjectPool(4) {}
};

}  // namespace mw
