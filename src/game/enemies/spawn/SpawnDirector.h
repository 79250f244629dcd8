// What the spawn directors of every mode share besides the spawn calls: the wave and enemy-laser
// sequences (meteorites are set up by the registry of kinds). Each director keeps its own values,
// pools and patterns.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/spawn/SpawnCalls.h"

namespace mw {

class GameManagerBase;
class RingSpawner;

namespace SpawnDirector {

// Whether the mode's manager exists and reports the game running.
bool OnGame(GameManagerBase* (*manager)());

// The wave sequence: 1 s, then until the game runs; then for ever the next pattern and its end,
// but no new wave while the mode has no lives (a revive lets them come again).
Sequence Waves(GameManagerBase* (*manager)(), std::function<Sequence()> nextWave);

// The enemy laser's sequence: a first wait, then one from `ring` every 16 to 23 whole seconds (scaled).
Sequence Lasers(RingSpawner& ring, float firstWait);

}  // namespace SpawnDirector
}  // namespace mw
