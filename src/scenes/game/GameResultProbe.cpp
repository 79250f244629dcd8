#include "scenes/game/GameResultProbe.h"

#include "game/core/GameManager.h"
#include "game/core/LiveMode.h"
#include "game/enemies/Meteorite.h"

namespace mw {

void GameResultProbe::Awake() {
    seen = true;
    score = level = lives = 0;
    Meteorite::destroyedCount = 0;
    Meteorite::crashedCount = 0;
    Update();
}

void GameResultProbe::Update() {
    if (GameManager* gm = LiveMode::Game()) {
        score = gm->currentScore;
        level = gm->currentLevel;
        lives = gm->currentLife;
    }
}

}  // namespace mw
