// Pool of three-cushion hit effects.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_threeCushionHitEffect : public ObjectPool<O_threeCushionHitEffect, Object> {
public:
    O_threeCushionHitEffect() : ObjectPool(2) {}
};

}  // namespace mw
