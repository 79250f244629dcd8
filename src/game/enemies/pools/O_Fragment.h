// Pool of meteorite fragment effects.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_Fragment : public ObjectPool<O_Fragment, Object> {
public:
    O_Fragment() : ObjectPool(4) {}
};

}  // namespace mw
