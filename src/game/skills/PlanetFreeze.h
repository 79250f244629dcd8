// The freeze skill's two steps on the planet: the timer, and one freeze that scatters fields on the
// band around the planet and shatters them into ice.
#pragma once

#include "engine/Sequence.h"

namespace mw {

class Planet;

namespace PlanetFreeze {

// Band of the fields: 72 ± 24 world units from the planet's centre.
inline constexpr int kBandCentre = 72;
inline constexpr int kBandHalfWidth = 24;
inline constexpr float kPlaceStep = 0.1f;  // scaled seconds between two fields
inline constexpr float kHold = 1.2f;       // scaled seconds the fields stay after the last one

// Forever: waits the planet's `freezeDelay` (as it is when the wait starts), then starts one freeze
// on the planet's object while the game is live. Run it on the level-up panel's object.
Sequence Freeze(Planet& planet);
// One freeze: `freezeCount` fields 0.1 s apart, 1.2 s hold, then every field in `freezes` shatters.
Sequence FreezeOn(Planet& planet);

}  // namespace PlanetFreeze
}  // namespace mw
