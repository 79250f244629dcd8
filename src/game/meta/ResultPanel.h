// The end-of-game screen of the original mode: its records are the original scores and a score is
// worth 0.3 of itself in experience.
#pragma once

#include <functional>

#include "game/meta/ResultPanelBase.h"

namespace mw {

class ResultPanel : public ResultPanelBase, public Singleton<ResultPanel> {
public:
    // Plays a rewarded advertisement for the revive offer; none while the ads flow is switched off.
    static inline std::function<void()> playRewardedVideoAd;

protected:
    GameManagerBase* Manager() const override;
    std::array<int32_t, 3>& Records(MainMenu& menu) const override;
    int32_t ExperienceFor(int32_t score) const override;
    void LoadOwnScene() const override;
    const std::function<void()>& RewardedAd() const override { return playRewardedVideoAd; }
};

}  // namespace mw
