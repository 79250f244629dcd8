// The end-of-game screen of the speed mode: its records are the speed scores and a score is worth
// itself in experience.
#pragma once

#include <functional>

#include "game/meta/ResultPanelBase.h"

namespace mw {

class SpeedResultPanel : public ResultPanelBase, public Singleton<SpeedResultPanel> {
public:
    // Plays the speed mode's rewarded advertisement; none while the ads flow is switched off.
    static inline std::function<void()> playRewardedVideoAd_Speed;

protected:
    GameManagerBase* Manager() const override;
    std::array<int32_t, 3>& Records(MainMenu& menu) const override;
    int32_t ExperienceFor(int32_t score) const override;
    void LoadOwnScene() const override;
    const std::function<void()>& RewardedAd() const override { return playRewardedVideoAd_Speed; }
};

}  // namespace mw
