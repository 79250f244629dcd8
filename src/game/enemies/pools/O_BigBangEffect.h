// Pool of big-bang explosions (they hurt the meteorites they touch).
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_BigBangEffect : public ObjectPool<O_BigBangEffect, Object> {
public:
    O_BigBangEffect() : ObjectPool(4) {}
};

}  // namespace mw
