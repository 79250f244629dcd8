/*
 * Sends a tutorial meteorite's manager and skill panel lookups to the tutorial's singletons, read
 * on each call rather than stored.
 */
#include "game/modes/tutorial/TutorialMeteorite.h"

#include "game/modes/tutorial/TutorialLevelUpPanel.h"
#include "game/modes/tutorial/TutorialManager.h"

namespace mw {

GameManager* TutorialMeteorite::Manager() const { return TutorialManager::instance; }

LevelUpPanel* TutorialMeteorite::SkillPanel() const { return TutorialLevelUpPanel::instance; }

}  // namespace mw
