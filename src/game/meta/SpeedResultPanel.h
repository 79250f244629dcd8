// The end-of-game screen of the speed mode: it keeps the speed scores, and a score is worth
// itself in experience.
#pragma once

#include <functional>

#include "game/meta/ResultPanelBase.h"

namespace mw {

class SpeedResultPanel : public ResultPanelBase, public Singleton<SpeedResultPanel> {
public:
    // Plays the speed mode's rewarded advertisement; none while the ads flow is switched off.
    static inline std::function<void()> playRewardedVideoAd_Speed;

    SpeedResultPanel();
};

}  // namespace mw
