// Pool of shock waves (they hurt the meteorites they touch).
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_ShockwaveEffect : public ObjectPool<O_ShockwaveEffect, Object> {
public:
    O_ShockwaveEffect() : ObjectPool(8) {}
};

}  // namespace mw
