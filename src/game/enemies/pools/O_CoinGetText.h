// Pool of floating coin texts.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_CoinGetText : public ObjectPool<O_CoinGetText, Object> {
public:
    O_CoinGetText() : ObjectPool(2) {}
};

}  // namespace mw
