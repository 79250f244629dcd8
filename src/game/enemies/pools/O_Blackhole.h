// Pool of black holes (plain objects until the black-hole component exists).
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_Blackhole : public ObjectPool<O_Blackhole, Object> {
public:
    O_Blackhole() : ObjectPool(1) {}
};

}  // namespace mw
