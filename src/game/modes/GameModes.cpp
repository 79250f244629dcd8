// The table of game modes: the functions its entries point at.
#include "game/modes/GameModes.h"

#include "engine/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/modes/speed/SpeedModeManager.h"
#include "game/modes/tutorial/TutorialManager.h"

namespace mw {

namespace modes {
int32_t OriginalExperience(int32_t score) { return static_cast<int32_t>(static_cast<float>(score) * 0.3f); }
// The score itself, passed through single precision.
int32_t SpeedExperience(int32_t score) { return static_cast<int32_t>(static_cast<float>(score)); }
int32_t NoExperience(int32_t) { return 0; }
GameManagerBase* OriginalManager() { return GameManager::instance; }
GameManagerBase* SpeedManager() { return SpeedModeManager::instance; }
GameManagerBase* TutorialManager() { return mw::TutorialManager::instance; }
}  // namespace modes

const GameModeEntry& ModeHere(GameMode fallback) {
    const GameModeEntry* here = ModeOfScene(SceneManager::activeIndex());
    return here ? *here : ModeOf(fallback);
}

const GameModeEntry* ModeOfWord(std::string_view word) {
    for (const GameModeEntry& e : GameModes())
        if (e.word == word) return &e;
    return nullptr;
}

}  // namespace mw
