// Pool of enemy lasers.
#pragma once

#include "game/enemies/ExoticLaser.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {

class O_ExoticLaser : public ObjectPool<O_ExoticLaser, ExoticLaser> {
public:
    O_ExoticLaser() : ObjectPool(1) {}
};

}  // namespace mw
