// The game scene's HUD as a game manager sees it.
#include "game/core/GameHud.h"

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace mw {

// Puts all four groups into the same Wiring, which suits a mode that has results, levels and the
// level-up anchors. A mode without some of them calls just the groups it has, as
// GameManagerBase::CheckHud does with play and results.
void GameHud::Check(Wiring& w) {
    CheckPlay(w);
    CheckResults(w);
    CheckLevelParts(w);
    CheckLevelHomes(w);
}

void GameHud::CheckPlay(Wiring& w) {
    // Require hands back the Wiring, so the entries chain. The string is the member's own name,
    // and a new shared element needs its own entry here to take part in the check.
    w.Require("readyTransform", readyTransform)
        .Require("startTransform", startTransform)
        .Require("scoreText", scoreText)
        .Require("lifePanel", lifePanel)
        .Require("scorePanel", scorePanel)
        .Require("pausePanel", pausePanel)
        .Require("pauseButton", pauseButton)
        .Require("negativeLifeObj", negativeLifeObj)
        .Require("negativeLifePosition", negativeLifePosition)
        .Require("negativeScoreObj", negativeScoreObj)
        .Require("negativeScorePosition", negativeScorePosition)
        .Require("touchGuard", touchGuard)
        .Require("loadingPanel", loadingPanel)
        .Require("loadingGauge", loadingGauge)
        .Require("loadingText", loadingText)
        .Require("loadingTip", loadingTip);
}

void GameHud::CheckResults(Wiring& w) { w.Require("resultPanel", resultPanel).Require("revivePanel", revivePanel); }

void GameHud::CheckLevelParts(Wiring& w) {
    w.Require("expGauge", expGauge)
        .Require("expPanel", expPanel)
        .Require("skillsPanel", skillsPanel)
        .Require("negativeExpObj", negativeExpObj)
        .Require("negativeExpPosition", negativeExpPosition)
        .Require("negativeSkillsObj", negativeSkillsObj)
        .Require("negativeSkillsPosition", negativeSkillsPosition)
        .Require("comboBonusText", comboBonusText)
        .Require("levelUpText", levelUpText);
}

void GameHud::CheckLevelHomes(Wiring& w) {
    // PrepareModeHud copies the world positions of these two into the level-up panel, and skips
    // either one that is null.
    w.Require("expGaugePosition", expGaugePosition).Require("skillsIconPosition", skillsIconPosition);
}

}  // namespace mw
