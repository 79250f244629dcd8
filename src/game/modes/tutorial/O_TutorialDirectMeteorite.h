// Pool of the tutorial's straight meteorites.
#pragma once

#include "game/enemies/pools/ObjectPool.h"
#include "game/modes/tutorial/TutorialDirectMeteorite.h"

namespace mw {

class O_TutorialDirectMeteorite : public ObjectPool<O_TutorialDirectMeteorite, TutorialDirectMeteorite> {
public:
    O_TutorialDirectMeteorite() : ObjectPool(16) {}
};

}  // namespace mw
