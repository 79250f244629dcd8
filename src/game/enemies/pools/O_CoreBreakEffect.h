// Pool of core-break effects.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_CoreBreakEffect : public ObjectPool<O_CoreBreakEffect, Object> {
public:
    O_CoreBreakEffect() : ObjectPool(1) {}
};

}  // namespace mw
