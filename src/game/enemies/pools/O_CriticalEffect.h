// Pool of critical-hit effects.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_CriticalEffect : public ObjectPool<O_CriticalEffect, Object> {
public:
    O_CriticalEffect() : ObjectPool(8) {}
};

}  // namespace mw
