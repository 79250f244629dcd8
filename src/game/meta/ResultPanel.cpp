#include "game/meta/ResultPanel.h"

#include <string>

#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"

namespace mw {

void ResultPanel::Awake() {
    revived = true;
    if (mainPanel) mainPanel->SetActive(false);
}

void ResultPanel::GameOver() {
    GameManager* gm = GameManager::instance;
    resultScore = gm ? gm->currentScore : 0;
    if (gm && gm->touchGuard) gm->touchGuard->SetActive(true);
    if (resultScoreText) resultScoreText->text = std::to_string(resultScore);
    if (mainPanel) mainPanel->SetActive(true);
    if (gm) gm->StartSequence(gm->UIClosing());
}

void ResultPanel::RetryButton() {
    AudioManager::Play(1);
    Time::timeScale = 1.f;
    SceneManager::LoadScene("GameScene");
}

void ResultPanel::MainMenuButton() {
    AudioManager::Play(1);
    Time::timeScale = 1.f;
    SceneManager::LoadScene("MainScene");
}

}  // namespace mw
