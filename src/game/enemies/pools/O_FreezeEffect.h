// Pool of freeze fields.
#pragma once

#include "game/enemies/pools/ObjectPool.h"
#include "game/skills/Freeze.h"

namespace mw {

class O_FreezeEffect : public ObjectPool<O_FreezeEffect, Freeze> {
public:
    O_FreezeEffect() : ObjectPool(4) {}
};

}  // namespace mw
