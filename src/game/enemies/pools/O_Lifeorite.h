// Pool of life bonus meteorites.
#pragma once

#include "game/enemies/Lifeorite.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_Lifeorite : public ObjectPool<O_Lifeorite, Lifeorite> {
public:
    O_Lifeorite() : ObjectPool(1) {}
};

}  // namespace mw
