// Finds the mode in play for the components every mode shares: the first manager whose instance
// is set, in the order original, speed.
#pragma once

namespace mw {

class GameManagerBase;

namespace LiveMode {

// The live mode's game manager, or null outside a game scene.
GameManagerBase* Manager();
// The live mode's index as the enemy laser counts them: 0 original, 1 speed; -1 for none.
int Index();

}  // namespace LiveMode
}  // namespace mw
