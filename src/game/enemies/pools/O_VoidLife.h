// Pool of empty life icons.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_VoidLife : public ObjectPool<O_VoidLife, Object> {
public:
    O_VoidLife() : ObjectPool(32) {}
};

}  // namespace mw
