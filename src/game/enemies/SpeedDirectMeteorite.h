// The speed mode's straight meteorite (small, middle and giant share it).
#pragma once

#include "game/enemies/StraightMover.h"
#include "game/enemies/SpeedMeteorite.h"

namespace mw {

class SpeedDirectMeteorite : public StraightMover<SpeedMeteorite> {};

}  // namespace mw
