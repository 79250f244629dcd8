// Pool of item pick-up effects.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_GetItemEffect : public ObjectPool<O_GetItemEffect, Object> {
public:
    O_GetItemEffect() : ObjectPool(1) {}
};

}  // namespace mw
