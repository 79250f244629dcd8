// The original mode's life bonus.
#pragma once

#include "game/enemies/LifeBonus.h"

namespace mw {

class GameManager;

class Lifeorite : public LifeBonus<GameManager> {};

}  // namespace mw
