// Stand-in for the end-of-game screen until the real one exists: a "game over" window with the
// score and the Retry and Main menu buttons.
#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace mw {

class Object;
class Text;

class ResultPanel : public Component, public Singleton<ResultPanel> {
public:
    Object* mainPanel = nullptr;      // scene
    Text* resultScoreText = nullptr;  // scene
    int32_t resultScore = 0;
    // The game's one revive counts as used from the start.
    bool revived = true;

    void Awake() override;
    // Shows the results; called by the game manager after it activated this object.
    void GameOver();
    void RetryButton();
    void MainMenuButton();
};

}  // namespace mw
