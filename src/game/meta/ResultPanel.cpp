/*
 * Binds the shared result screen to the original mode and its advertisement callback.
 */
#include "game/meta/ResultPanel.h"

namespace mw {

namespace {
const ResultPanelBase::Rules kOriginalRules{GameMode::Original, &ResultPanel::playRewardedVideoAd};
}  // namespace

ResultPanel::ResultPanel() : ResultPanelBase(kOriginalRules) {}

}  // namespace mw
