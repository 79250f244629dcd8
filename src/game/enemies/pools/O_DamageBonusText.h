// Pool of floating damage-bonus texts.
#pragma once

#include "engine/Object.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_DamageBonusText : public ObjectPool<O_DamageBonusText, Object> {
public:
    O_DamageBonusText() : ObjectPool(1) {}
};

}  // namespace mw
