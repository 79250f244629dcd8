// Pool of the shop's weapon entries.
#pragma once

#include "game/enemies/pools/ObjectPool.h"
#include "game/meta/Item.h"

namespace mw {

class O_WeaponItem : public ObjectPool<O_WeaponItem, Item> {
public:
    O_WeaponItem() : ObjectPool(12) {}
};

}  // namespace mw
