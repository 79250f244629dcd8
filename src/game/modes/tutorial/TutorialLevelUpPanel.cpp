/*
 * Ties the shared level-up panel to the tutorial's manager and to that manager's static upgrade
 * flag.
 */
#include "game/modes/tutorial/TutorialLevelUpPanel.h"

#include "game/modes/tutorial/TutorialManager.h"

namespace mw {

GameManager* TutorialLevelUpPanel::Manager() const { return TutorialManager::instance; }

bool& TutorialLevelUpPanel::UpgradeFlag() const { return TutorialManager::onUpgrade; }

}  // namespace mw
