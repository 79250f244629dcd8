// The speed mode's homing meteorite.
#pragma once

#include "game/enemies/HomingMover.h"
#include "game/enemies/SpeedMeteorite.h"

namespace mw {

class SpeedHomingMeteorite : public HomingMover<SpeedMeteorite> {};

}  // namespace mw
