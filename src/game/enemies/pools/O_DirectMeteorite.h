// Pool of small straight meteorites.
#pragma once

#include "game/enemies/DirectMeteorite.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_DirectMeteorite : public ObjectPool<O_DirectMeteorite, DirectMeteorite> {
public:
    O_DirectMeteorite() : ObjectPool(32) {}
};

}  // namespace mw
