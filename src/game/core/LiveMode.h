// The game this scene plays, for the components every mode shares. The original mode's manager and
// level-up panel come first; the tutorial's (built on them) are used when there are none. Looked up
// at each call, so nothing holds on to a manager whose scene is gone.
#pragma once

namespace mw {

class GameManager;
class LevelUpPanel;

namespace LiveMode {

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
