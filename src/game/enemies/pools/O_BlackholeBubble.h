// Pool of black-hole bubbles (pre-filled only).
#pragma once

#include "game/enemies/pools/ObjectPool.h"
#include "game/skills/BlackholeBubble.h"

namespace mw {

class O_BlackholeBubble : public ObjectPool<O_BlackholeBubble, BlackholeBubble> {
public:
    O_BlackholeBubble() : ObjectPool(4) {}
};

}  // namespace mw
