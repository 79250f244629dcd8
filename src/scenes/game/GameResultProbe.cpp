/*
 * Copies the running game's score, lives and level into static fields on every update. When no
 * manager is live, score and lives keep their last values.
 */
#include "scenes/game/GameResultProbe.h"

#include "game/core/GameManager.h"
#include "game/core/LiveMode.h"
#include "game/enemies/MeteoriteBase.h"

namespace mw {

void GameResultProbe::Awake() {
    seen = true;
    score = level = lives = 0;
    hasLevel = false;
    // These counters are static, so they must be cleared for each game.
    MeteoriteBase::destroyedCount = 0;
    MeteoriteBase::crashedCount = 0;
    Update();
}

void GameResultProbe::Update() {
    if (GameManagerBase* gm = LiveMode::Manager()) {
        score = gm->currentScore;
        lives = gm->currentLife;
    }
    // The speed mode has no levels.
    GameManager* game = LiveMode::Game();
    hasLevel = game != nullptr;
    if (game) level = game->currentLevel;
}

}  // namespace mw
