/*
 * Supplies the shared result panel with what differs in the speed mode: the manager, the three
 * kept scores, the experience formula, the scene to load and the advertisement hook.
 */
#include "game/meta/SpeedResultPanel.h"

#include "engine/SceneManager.h"
#include "game/meta/MainMenu.h"
#include "game/modes/speed/SpeedModeManager.h"

namespace mw {

namespace {
// The hook is passed by address, so a function assigned to it later is still seen.
const ResultPanelBase::Rules kSpeedRules{
    []() -> GameManagerBase* { return SpeedModeManager::instance; },
    [](MainMenu& menu) -> std::array<int32_t, 3>& { return menu.progress.speedScores; },
    // The score itself, passed through single precision.
    [](int32_t score) { return static_cast<int32_t>(static_cast<float>(score)); },
    [] { SceneManager::LoadScene(2); },
    &SpeedResultPanel::playRewardedVideoAd_Speed,
    ReplayStore::Mode::Speed,
};
}  // namespace

SpeedResultPanel::SpeedResultPanel() : ResultPanelBase(kSpeedRules) {}

}  // namespace mw
