// A meteorite that flies straight through the centre of the ring after a short pause at spawn.
#pragma once

#include "game/enemies/Meteorite.h"
#include "game/enemies/StraightMover.h"

namespace mw {

class DirectMeteorite : public StraightMover<Meteorite> {};

}  // namespace mw
