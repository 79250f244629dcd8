/*
 * Fits the shared result screen to the original mode by handing its base a table of rules.
 */
#include "game/meta/ResultPanel.h"

#include "engine/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/meta/MainMenu.h"

namespace mw {

namespace {
// The base keeps a reference, so this table must outlive the panel. Experience is truncated: a
// score of 199 gives 59.
const ResultPanelBase::Rules kOriginalRules{
    []() -> GameManagerBase* { return GameManager::instance; },
    [](MainMenu& menu) -> std::array<int32_t, 3>& { return menu.progress.originalScores; },
    [](int32_t score) { return static_cast<int32_t>(static_cast<float>(score) * 0.3f); },
    [] { SceneManager::LoadScene("GameScene"); },
    &ResultPanel::playRewardedVideoAd,
    ReplayStore::Mode::Original,
};
}  // namespace

ResultPanel::ResultPanel() : ResultPanelBase(kOriginalRules) {}

}  // namespace mw
