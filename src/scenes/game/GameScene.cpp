#include "scenes/game/GameScene.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/enemies/spawn/MapManager.h"
#include "game/localisation/FontFix.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/presentation/CameraShake.h"
#include "scenes/common/BackgroundBuilder.h"
#include "scenes/game/CoreBuilder.h"
#include "scenes/game/EnemyTemplates.h"
#include "scenes/game/GameResultProbe.h"
#include "scenes/game/PlayerImageBuilder.h"

namespace mw {

namespace {
void AddBackground() {
    BackgroundBuilder::Options options;
    options.scale = 3;
    options.backgroundMoving = true;
    BackgroundBuilder::Build(options);
}

void AddSpawnDirector() {
    Object& o = CreateObject("MapManager");
    auto& map = o.Add<MapManager>();
    map.meteoritesS = {"meteorite_s_0", "meteorite_s_1", "meteorite_s_2", "meteorite_s_3"};
    map.meteoritesM = {"meteorite_m_0", "meteorite_m_1", "meteorite_m_2"};
    map.meteoritesL = {"meteorite_l_0", "meteorite_l_1"};
}
}  // namespace

void BuildGameScene() {
    Time::targetFrameRate = 60;
    CreateObject("LocalizationSystem").Add<LocalizationSystem>();
    CreateObject("FontFix").Add<FontFix>();
    CoreBuilder::SetUpCamera();
    AddBackground();
    Object& shake = CreateObject("CameraShake");
    shake.Add<CameraShake>();
    CoreBuilder::CoreObjects core = CoreBuilder::BuildCore();
    PlayerImageBuilder::Build(core);
    Object& pools = CreateObject("Pools");
    EnemyTemplates::PoolOptions options;
    options.lifeParent = core.lifeRow;
    EnemyTemplates::AddGamePools(pools, options);
    AddSpawnDirector();
    CreateObject("ResultProbe").Add<GameResultProbe>();
}

}  // namespace mw
