// Pool of life icons.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_Life : public ObjectPool<O_Life, Object> {
public:
    O_Life() : ObjectPool(32) {}
};

}  // namespace mw
