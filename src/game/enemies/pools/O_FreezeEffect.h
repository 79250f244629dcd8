// Pool of freeze fields (plain objects until the freeze component exists).
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_FreezeEffect : public ObjectPool<O_FreezeEffect, Object> {
public:
    O_FreezeEffect() : ObjectPool(4) {}
};

}  // namespace mw
