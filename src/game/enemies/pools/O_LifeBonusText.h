// Pool of floating life-bonus texts.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_LifeBonusText : public ObjectPool<O_LifeBonusText, Object> {
public:
    O_LifeBonusText() : ObjectPool(1) {}
};

}  // namespace mw
