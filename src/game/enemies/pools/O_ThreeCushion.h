// Pool of three-cushion spheres (plain objects until the sphere component exists).
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_ThreeCushion : public ObjectPool<O_ThreeCushion, Object> {
public:
    O_ThreeCushion() : ObjectPool(8) {}
};

}  // namespace mw
