/*
 * Configures the shared result panel with the speed mode and its advertisement callback's address.
 */
#include "game/meta/SpeedResultPanel.h"

namespace mw {

namespace {
const ResultPanelBase::Rules kSpeedRules{GameMode::Speed, &SpeedResultPanel::playRewardedVideoAd_Speed};
}  // namespace

SpeedResultPanel::SpeedResultPanel() : ResultPanelBase(kSpeedRules) {}

}  // namespace mw
