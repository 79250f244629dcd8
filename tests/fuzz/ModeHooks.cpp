// The readers name the table of game modes, whose entries point at the live game's managers and
// scoring rules. The fuzzers play no game, so those hooks answer as in a scene with no game.
#include "game/modes/GameModes.h"

namespace mw::modes {
int32_t OriginalExperience(int32_t) { return 0; }
int32_t SpeedExperience(int32_t) { return 0; }
int32_t NoExperience(int32_t) { return 0; }
GameManagerBase* OriginalManager() { return nullptr; }
GameManagerBase* SpeedManager() { return nullptr; }
GameManagerBase* TutorialManager() { return nullptr; }
}  // namespace mw::modes
