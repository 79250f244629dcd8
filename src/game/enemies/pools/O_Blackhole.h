// Pool of black holes.
#pragma once

#include "game/enemies/pools/ObjectPool.h"
#include "game/skills/Blackhole.h"

namespace mw {

class O_Blackhole : public ObjectPool<O_Blackhole, Blackhole> {
public:
    O_Blackhole() : ObjectPool(1) {}
};

}  // namespace mw
