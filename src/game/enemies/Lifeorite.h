// The original mode's life bonus (the tutorial's too).
#pragma once

#include "game/enemies/LifeBonus.h"

namespace mw {

class Lifeorite : public LifeBonus {};

}  // namespace mw
