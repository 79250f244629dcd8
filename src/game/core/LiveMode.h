// The game this scene plays, for the components every mode shares: the first manager whose
// instance is set, in the order of the table of modes (original, speed, tutorial) (the tutorial's manager and level-up panel
// are built on the original mode's). Looked up at each call, so nothing holds on to a manager whose
// scene is gone.
#pragma once

namespace mw {

class GameManager;
class GameManagerBase;
class LevelUpPanel;

namespace LiveMode {

// The live mode's game manager, whichever the mode; null outside a game scene.
GameManagerBase* Manager();
// The live mode's index as the enemy laser counts them: 0 original, 1 speed, 2 tutorial; -1 for none.
int Index();
// The original mode's manager, or the tutorial's; null in the menu and in the speed mode.
GameManager* Game();
// The level-up panel that goes with Game(); null where there is none.
LevelUpPanel* Panel();
// A game is being played and its player is alive.
bool OnGame();
// The live manager's level-up flag: a level-up's panel is still sliding in.
bool Upgrading();

}  // namespace LiveMode
}  // namespace mw
