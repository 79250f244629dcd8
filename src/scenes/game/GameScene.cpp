/*
 * Builds the original game around BuildCore, with MapManager as its spawn director.
 */
#include "scenes/game/GameScene.h"

#include "game/enemies/spawn/MapManager.h"
#include "scenes/game/ModeScene.h"

namespace mw {

void BuildGameScene() { ModeScene::Build<MapManager>([] { return CoreBuilder::BuildCore(); }, false, "MapManager"); }

}  // namespace mw
