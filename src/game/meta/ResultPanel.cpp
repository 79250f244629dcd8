#include "game/meta/ResultPanel.h"

#include "engine/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/meta/MainMenu.h"

namespace mw {

GameManagerBase* ResultPanel::Manager() const { return GameManager::instance; }

std::array<int32_t, 3>& ResultPanel::Records(MainMenu& menu) const { return menu.originalScores; }

int32_t ResultPanel::ExperienceFor(int32_t score) const { return static_cast<int32_t>(static_cast<float>(score) * 0.3f); }

void ResultPanel::LoadOwnScene() const { SceneManager::LoadScene("GameScene"); }

}  // namespace mw
