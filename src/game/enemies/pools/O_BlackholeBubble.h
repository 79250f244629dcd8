// Pool of black-hole bubbles (plain objects; pre-filled only).
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_BlackholeBubble : public ObjectPool<O_BlackholeBubble, Object> {
public:
    O_BlackholeBubble() : ObjectPool(4) {}
};

}  // namespace mw
