// The game scene's HUD as a game manager sees it: built and handed over in one place by the scene
// builder, checked once when the scene is built (engine/Wiring.h), gone with the scene. Every
// reference is required.
#pragma once

#include "engine/Wiring.h"

namespace mw {

class Object;
class RectTransform;
class Text;

struct GameHud {
    RectTransform* readyTransform = nullptr;  // the countdown's "ready" image
    RectTransform* startTransform = nullptr;  // the countdown's "start" image
    RectTransform* expGauge = nullptr;        // fill of the experience gauge, x from -100 to 0
    Text* scoreText = nullptr;
    // The four panels that slide in at the start and out at the end.
    RectTransform* lifePanel = nullptr;
    RectTransform* scorePanel = nullptr;
    RectTransform* expPanel = nullptr;
    RectTransform* skillsPanel = nullptr;
    Object* resultPanel = nullptr;  // not in the tutorial
    Object* pausePanel = nullptr;
    RectTransform* pauseButton = nullptr;
    // Inverted layout: each element takes its placeholder's anchors, pivot and position.
    RectTransform* negativeLifeObj = nullptr;
    RectTransform* negativeLifePosition = nullptr;
    RectTransform* negativeScoreObj = nullptr;
    RectTransform* negativeScorePosition = nullptr;
    RectTransform* negativeExpObj = nullptr;
    RectTransform* negativeExpPosition = nullptr;
    RectTransform* negativeSkillsObj = nullptr;
    RectTransform* negativeSkillsPosition = nullptr;
    // The two info texts: the combo bonus text waits at the hidden x, the level-up text marks the shown x.
    RectTransform* comboBonusText = nullptr;
    RectTransform* levelUpText = nullptr;
    Object* touchGuard = nullptr;  // blocks touches while paused and during the results
    Object* loadingPanel = nullptr;
    RectTransform* loadingGauge = nullptr;
    Text* loadingText = nullptr;
    Text* loadingTip = nullptr;  // localised: its key is set at each load
    Object* revivePanel = nullptr;  // not in the tutorial
    // Anchors whose positions are handed to the level-up panel (not in the tutorial).
    RectTransform* expGaugePosition = nullptr;
    RectTransform* skillsIconPosition = nullptr;

    // Adds every reference to the check of the manager that holds the HUD.
    void Check(Wiring& w);
    // Only what a game without results and level-up homes (the tutorial) needs.
    void CheckPlay(Wiring& w);
};

}  // namespace mw
