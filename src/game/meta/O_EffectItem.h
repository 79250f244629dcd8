// Pool of the shop's beam-effect entries.
#pragma once

#include "game/enemies/pools/ObjectPool.h"
#include "game/meta/Item.h"

namespace mw {

class O_EffectItem : public ObjectPool<O_EffectItem, Item> {
public:
    O_EffectItem() : ObjectPool(12) {}
};

}  // namespace mw
