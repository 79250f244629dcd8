// The tutorial's straight meteorite: flies through the centre of the ring like the original mode's.
#pragma once

#include "game/enemies/StraightMover.h"
#include "game/modes/tutorial/TutorialMeteorite.h"

namespace mw {

class TutorialDirectMeteorite : public StraightMover<TutorialMeteorite> {};

}  // namespace mw
