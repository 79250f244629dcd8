/*
 * Builds what the game scenes share around the core of their mode. AddSurroundings runs before the
 * core and makes sure a player store is open; AddAroundCore runs after it, because the player's
 * looks and the life-icon pools need objects the core has made. AddDirector then gives the spawner
 * its pictures.
 */
#include "scenes/game/ModeScene.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/localisation/FontFix.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/meta/PlayerStore.h"
#include "game/presentation/CameraShake.h"
#include "scenes/common/BackgroundBuilder.h"
#include "scenes/common/SaveBuilder.h"
#include "scenes/game/CoreBuilder.h"
#include "scenes/game/EnemyTemplates.h"
#include "scenes/game/GameResultProbe.h"
#include "scenes/game/PlayerImageBuilder.h"

namespace mw::ModeScene {

namespace {
void AddBackground() {
    BackgroundBuilder::Options options;
    options.scale = 3;
    options.backgroundMoving = true;
    BackgroundBuilder::Build(options);
}
}  // namespace

void SetFrameRate() { Time::targetFrameRate = 60; }

void AddDirector(SpawnDirectorBase& d) {
    // The first name in each list is the picture that the enemy templates start with.
    d.meteoritesS = {"meteorite_s_0", "meteorite_s_1", "meteorite_s_2", "meteorite_s_3"};
    d.meteoritesM = {"meteorite_m_0", "meteorite_m_1", "meteorite_m_2"};
    d.meteoritesL = {"meteorite_l_0", "meteorite_l_1"};
}

void AddSurroundings() {
    // Skipped when a store is already open, so progress loaded earlier is not opened twice.
    if (!PlayerStore::Current()) {
        // A game started on its own opens the app's store, and the save managers load into it.
        PlayerStore::Open();
        BuildSaveManagers();
    }
    CreateObject("LocalizationSystem").Add<LocalizationSystem>();
    CreateObject("FontFix").Add<FontFix>();
    CoreBuilder::SetUpCamera();
    AddBackground();
    CreateObject("CameraShake").Add<CameraShake>();
}

void AddAroundCore(const CoreBuilder::CoreObjects& core, bool speedMode) {
    PlayerImageBuilder::Build(core);
    Object& pools = CreateObject("Pools");
    // The tutorial flag keeps its default of false, so this path makes either the speed mode's
    // pools or the original mode's.
    EnemyTemplates::PoolOptions options;
    options.lifeParent = core.lifeRow;
    options.speedMode = speedMode;
    EnemyTemplates::AddGamePools(pools, options);
    CreateObject("ResultProbe").Add<GameResultProbe>();
}

}  // namespace mw::ModeScene
