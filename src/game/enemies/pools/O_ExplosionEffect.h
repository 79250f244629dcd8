// Pool of meteorite explosion effects.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_ExplosionEffect : public ObjectPool<O_ExplosionEffect, Object> {
public:
    O_ExplosionEffect() : ObjectPool(2) {}
};

}  // namespace mw
