// The speed mode's strong homing meteorite.
#pragma once

#include "game/enemies/HighHomingMover.h"
#include "game/enemies/SpeedHomingMeteorite.h"

namespace mw {

class SpeedHighHomingMeteorite : public HighHomingMover<SpeedHomingMeteorite> {};

}  // namespace mw
