// The speed mode's life bonus, the only bonus of that mode.
#pragma once

#include "game/enemies/LifeBonus.h"

namespace mw {

class SpeedLifeorite : public LifeBonus {};

}  // namespace mw
