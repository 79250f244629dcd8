// Owns one game of the speed mode: the score is a clock of 10 points a second of game time while
// the player is alive; there is no experience, level or skill. Everything else is the shared game
// manager's.
#pragma once

#include "engine/Sequence.h"
#include "game/core/GameManagerBase.h"

namespace mw {

class SpeedModeManager : public GameManagerBase, public Singleton<SpeedModeManager> {
public:
    static constexpr float scoreStep = 0.1f;  // scaled seconds per point

    void FirstSetting() override;
    // Adds a point every 0.1 s of game time while `onGame`; started when the countdown ends and
    // never ends by itself (it idles after a game over and adds again after a revive).
    Sequence ScoreCalculate();

protected:
    GameMode OwnMode() const override { return GameMode::Speed; }
    void ShowResults() override;
    void OnCountdownEnd() override;
    bool PlacesInfoText() const override { return true; }
    // The pause button waits a play-area height up, less the letterbox margins.
    void PlaceCornerButtons() override;
};

}  // namespace mw
