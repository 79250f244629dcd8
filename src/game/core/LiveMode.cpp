#include "game/core/LiveMode.h"

#include "game/core/GameManager.h"
#include "game/modes/tutorial/TutorialLevelUpPanel.h"
#include "game/modes/tutorial/TutorialManager.h"
#include "game/skills/LevelUpPanel.h"

namespace mw::LiveMode {

GameManager* Game() {
    if (GameManager::instance) return GameManager::instance;
    return TutorialManager::instance;
}

LevelUpPanel* Panel() {
    if (LevelUpPanel::instance) return LevelUpPanel::instance;
    return TutorialLevelUpPanel::instance;
}

bool OnGame() {
    GameManager* gm = Game();
    return gm && gm->onGame;
}

bool Upgrading() {
    if (GameManager::instance) return GameManager::onUpgrade;
    return TutorialManager::instance && TutorialManager::onUpgrade;
}

}  // namespace mw::LiveMode
