// Scene 2: the speed-mode game.
#pragma once

namespace mw {

void BuildSpeedScene();

}  // namespace mw
