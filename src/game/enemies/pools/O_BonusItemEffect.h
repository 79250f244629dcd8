// Pool of bonus-meteorite sparkles.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_BonusItemEffect : public ObjectPool<O_BonusItemEffect, Object> {
public:
    O_BonusItemEffect() : ObjectPool(4) {}
};

}  // namespace mw
