// Pool of speed-mode life bonus meteorites.
#pragma once

#include "game/enemies/SpeedLifeorite.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_SpdLifeorite : public ObjectPool<O_SpdLifeorite, SpeedLifeorite> {
public:
    O_SpdLifeorite() : ObjectPool(1) {}
};

}  // namespace mw
