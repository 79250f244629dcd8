// Pool of floating jewel texts.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_JewelGetText : public ObjectPool<O_JewelGetText, Object> {
public:
    O_JewelGetText() : ObjectPool(1) {}
};

}  // namespace mw
