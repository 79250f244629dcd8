// The original mode's strong homing meteorite.
#pragma once

#include "game/enemies/HighHomingMover.h"
#include "game/enemies/HomingMeteorite.h"

namespace mw {

class HighHomingMeteorite : public HighHomingMover<HomingMeteorite> {};

}  // namespace mw
