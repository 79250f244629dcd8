// The game scene's HUD as a game manager sees it: built and handed over in one place by the scene
// builder, checked once when the scene is built (engine/Wiring.h), gone with the scene. The first
// part serves every mode; the level parts exist only in the modes with levels and skills.
#pragma once

#include "engine/Wiring.h"

namespace mw {

class Object;
class RectTransform;
class Text;

struct GameHud {
    // ---- every mode ----
    RectTransform* readyTransform = nullptr;  // the countdown's "ready" image
    RectTransform* startTransform = nullptr;  // the countdown's "start" image
    Text* scoreText = nullptr;
    // The panels that slide in at the start and out at the end.
    RectTransform* lifePanel = nullptr;
    RectTransform* scorePanel = nullptr;
    Object* resultPanel = nullptr;  // not in the tutorial
    Object* pausePanel = nullptr;
    RectTransform* pauseButton = nullptr;
    // Inverted layout: each element takes its placeholder's anchors, pivot and position.
    RectTransform* negativeLifeObj = nullptr;
    RectTransform* negativeLifePosition = nullptr;
    RectTransform* negativeScoreObj = nullptr;
    RectTransform* negativeScorePosition = nullptr;
    Object* touchGuard = nullptr;  // blocks touches while paused and during the results
    Object* loadingPanel = nullptr;
    RectTransform* loadingGauge = nullptr;
    Text* loadingText = nullptr;
    Text* loadingTip = nullptr;  // localised: its key is set at each load
    Object* revivePanel = nullptr;  // not in the tutorial

    // ---- level parts (not in the speed mode) ----
    RectTransform* expGauge = nullptr;  // fill of the experience gauge, x from -100 to 0
    RectTransform* expPanel = nullptr;
    RectTransform* skillsPanel = nullptr;
    RectTransform* negativeExpObj = nullptr;
    RectTransform* negativeExpPosition = nullptr;
    RectTransform* negativeSkillsObj = nullptr;
    RectTransform* negativeSkillsPosition = nullptr;
    // The two info texts: the combo bonus text waits at the hidden x, the level-up text marks the shown x.
    RectTransform* comboBonusText = nullptr;
    RectTransform* levelUpText = nullptr;
    // Anchors whose positions are handed to the level-up panel (not in the tutorial).
    RectTransform* expGaugePosition = nullptr;
    RectTransform* skillsIconPosition = nullptr;

    // Adds every reference to the check of the manager that holds the HUD (the original mode).
    void Check(Wiring& w);
    // The parts every mode plays with.
    void CheckPlay(Wiring& w);
    // The result and revive panels (not in the tutorial).
    void CheckResults(Wiring& w);
    // The level parts (not in the speed mode).
    void CheckLevelParts(Wiring& w);
    // The anchors handed to the level-up panel (only in the original mode).
    void CheckLevelHomes(Wiring& w);
};

}  // namespace mw
