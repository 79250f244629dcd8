#include "game/modes/speed/SpeedModeManager.h"

#include "game/meta/SpeedResultPanel.h"

namespace mw {

void SpeedModeManager::FirstSetting() {
    GameManagerBase::FirstSetting();
    // Fixed places of the info text (play-area pixels): nothing in this scene to measure them from.
    infoTextBefore = 1120.f;
    infoTextAfter = 720.f;
    infoTextDistance = 400.f;
}

void SpeedModeManager::PlaceCornerButtons() {
    ShiftWorld(hud.pauseButton, -static_cast<float>(intervalWidth),
               -static_cast<float>(intervalHeight) + static_cast<float>(realHeight));
}

void SpeedModeManager::OnCountdownEnd() { StartSequence(ScoreCalculate()); }

Sequence SpeedModeManager::ScoreCalculate() {
    Wait step(scoreStep);
    for (;;) {
        co_await step;
        if (onGame) currentScore += 1;
    }
}

void SpeedModeManager::ShowResults() {
    if (SpeedResultPanel::instance) SpeedResultPanel::instance->GameOver();
}

}  // namespace mw
