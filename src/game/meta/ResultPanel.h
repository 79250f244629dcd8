// The end-of-game screen of the original mode: it keeps the original scores, and a score is worth
// 0.3 of itself in experience.
#pragma once

#include <functional>

#include "game/meta/ResultPanelBase.h"

namespace mw {

class ResultPanel : public ResultPanelBase, public Singleton<ResultPanel> {
public:
    // Plays a rewarded advertisement for the revive offer; none while the ads flow is switched off.
    static inline std::function<void()> playRewardedVideoAd;

    ResultPanel();
};

}  // namespace mw
