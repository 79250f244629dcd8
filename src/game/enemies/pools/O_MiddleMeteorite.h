// Pool of middle straight meteorites.
#pragma once

#include "game/enemies/DirectMeteorite.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_MiddleMeteorite : public ObjectPool<O_MiddleMeteorite, DirectMeteorite> {
public:
    O_MiddleMeteorite() : ObjectPool(8) {}
};

}  // namespace mw
