// Pool of speed-mode small straight meteorites.
#pragma once

#include "game/enemies/SpeedDirectMeteorite.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_SpdDirectMeteorite : public ObjectPool<O_SpdDirectMeteorite, SpeedDirectMeteorite> {
public:
    O_SpdDirectMeteorite() : ObjectPool(32) {}
};

}  // namespace mw
