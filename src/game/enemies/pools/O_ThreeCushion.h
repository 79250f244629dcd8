// Pool of three-cushion spheres.
#pragma once

#include "game/enemies/pools/ObjectPool.h"
#include "game/skills/ThreeCushion.h"

namespace mw {

class O_ThreeCushion : public ObjectPool<O_ThreeCushion, ThreeCushion> {
public:
    O_ThreeCushion() : ObjectPool(8) {}
};

}  // namespace mw
