/*
 * Answers which mode is running by testing the managers' static instances in a fixed order at each
 * call, keeping no state of its own. If more than one instance were set, the one tested first
 * would win.
 */
#include "game/core/LiveMode.h"

#include "game/core/GameManager.h"
#include "game/modes/speed/SpeedModeManager.h"
#include "game/modes/tutorial/TutorialLevelUpPanel.h"
#include "game/modes/tutorial/TutorialManager.h"
#include "game/skills/LevelUpPanel.h"

namespace mw::LiveMode {

GameManagerBase* Manager() {
    if (GameManager::instance) return GameManager::instance;
    if (SpeedModeManager::instance) return SpeedModeManager::instance;
    return TutorialManager::instance;
}

int Index() {
    if (GameManager::instance) return 0;
    if (SpeedModeManager::instance) return 1;
    if (TutorialManager::instance) return 2;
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

// With only the speed manager set, neither test finds a manager and the answer is false.
bool Upgrading() {
    if (GameManager::instance) return GameManager::onUpgrade;
    return TutorialManager::instance && TutorialManager::onUpgrade;
}

}  // namespace mw::LiveMode
