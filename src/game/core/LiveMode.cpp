/*
 * Finds the running game by testing the managers' instances. Manager() and Index() stop at the
 * same first live entry of the mode table, so they agree; the other lookups name the original
 * mode's instance before the tutorial's.
 */
#include "game/core/LiveMode.h"

#include "game/core/GameManager.h"
#include "game/modes/GameModes.h"
#include "game/modes/speed/SpeedModeManager.h"
#include "game/modes/tutorial/TutorialLevelUpPanel.h"
#include "game/modes/tutorial/TutorialManager.h"
#include "game/skills/LevelUpPanel.h"

namespace mw::LiveMode {

GameManagerBase* Manager() {
    for (const GameModeEntry& mode : GameModes())
        if (GameManagerBase* gm = mode.manager()) return gm;
    return nullptr;
}

int Index() {
    for (const GameModeEntry& mode : GameModes())
        if (mode.manager()) return static_cast<int>(mode.mode);
    return -1;
}

GameManager* Game() {
    if (GameManager::instance) return GameManager::instance;
    return TutorialManager::instance;
}

LevelUpPanel* Panel() {
    if (LevelUpPanel::instance) return LevelUpPanel::instance;
    return TutorialLevelUpPanel::instance;
}

bool OnGame() {
    GameManagerBase* gm = Manager();
    return gm && gm->onGame;
}

bool Upgrading() {
    // The flag is static, so the instance tests tie it to a running game.
    if (GameManager::instance) return GameManager::onUpgrade;
    return TutorialManager::instance && TutorialManager::onUpgrade;
}

}  // namespace mw::LiveMode
