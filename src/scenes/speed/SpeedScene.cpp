/*
 * Builds the speed-mode scene from the shared mode builder, the speed core and SpeedMapManager.
 */
#include "scenes/speed/SpeedScene.h"

#include "game/enemies/spawn/SpeedMapManager.h"
#include "scenes/game/ModeScene.h"

namespace mw {

void BuildSpeedScene() { ModeScene::Build<SpeedMapManager>(CoreBuilder::BuildSpeedCore, true, "SpeedMapManager"); }

}  // namespace mw
