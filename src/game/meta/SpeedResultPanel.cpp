#include "game/meta/SpeedResultPanel.h"

#include "engine/SceneManager.h"
#include "game/meta/MainMenu.h"
#include "game/modes/speed/SpeedModeManager.h"

namespace mw {

GameManagerBase* SpeedResultPanel::Manager() const { return SpeedModeManager::instance; }

std::array<int32_t, 3>& SpeedResultPanel::Records(MainMenu& menu) const { return menu.speedScores; }

int32_t SpeedResultPanel::ExperienceFor(int32_t score) const { return static_cast<int32_t>(static_cast<float>(score)); }

void SpeedResultPanel::LoadOwnScene() const { SceneManager::LoadScene(2); }

}  // namespace mw
