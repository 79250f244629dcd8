// Pool of beam hit sparks.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_HitEffect : public ObjectPool<O_HitEffect, Object> {
public:
    O_HitEffect() : ObjectPool(16) {}
};

}  // namespace mw
