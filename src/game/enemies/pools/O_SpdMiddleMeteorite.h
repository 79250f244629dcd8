// Pool of speed-mode middle straight meteorites.
#pragma once

#include "game/enemies/SpeedDirectMeteorite.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_SpdMiddleMeteorite : public ObjectPool<O_SpdMiddleMeteorite, SpeedDirectMeteorite> {
public:
    O_SpdMiddleMeteorite() : ObjectPool(8) {}
};

}  // namespace mw
