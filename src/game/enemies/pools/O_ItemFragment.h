// Pool of bonus-meteorite fragment effects.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_ItemFragment : public ObjectPool<O_ItemFragment, Object> {
public:
    O_ItemFragment() : ObjectPool(1) {}
};

}  // namespace mw
