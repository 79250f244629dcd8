// Scene 1, "GameScene": the original-mode game.
#pragma once

namespace mw {

void BuildGameScene();

}  // namespace mw
