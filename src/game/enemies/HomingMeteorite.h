// The original mode's homing meteorite.
#pragma once

#include "game/enemies/HomingMover.h"
#include "game/enemies/Meteorite.h"

namespace mw {

class HomingMeteorite : public HomingMover<Meteorite> {};

}  // namespace mw
