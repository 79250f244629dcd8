// Pool of ice fragment effects.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_IceFragment : public ObjectPool<O_IceFragment, Object> {
public:
    O_IceFragment() : ObjectPool(4) {}
};

}  // namespace mw
