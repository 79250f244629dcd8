// The original mode's straight meteorite (small, middle and giant share it).
#pragma once

#include "game/enemies/DirectMover.h"
#include "game/enemies/Meteorite.h"

namespace mw {

class DirectMeteorite : public DirectMover<Meteorite> {};

}  // namespace mw
