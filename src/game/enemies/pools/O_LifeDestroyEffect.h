// Pool of life-lost effects.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_LifeDestroyEffect : public ObjectPool<O_LifeDestroyEffect, Object> {
public:
    O_LifeDestroyEffect() : ObjectPool(4) {}
};

}  // namespace mw
