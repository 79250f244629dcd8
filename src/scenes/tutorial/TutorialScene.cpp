/*
 * Builds the tutorial scene in one pass: localisation objects, camera and moving backdrop first,
 * then the core in tutorial mode, and last the pools, the map manager and the result probe. The
 * objects returned by BuildCore carry the scene's shared parts, so the player image and the pools
 * are built after it.
 */
#include "scenes/tutorial/TutorialScene.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/localisation/FontFix.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/modes/tutorial/TutorialMapManager.h"
#include "game/presentation/CameraShake.h"
#include "scenes/common/BackgroundBuilder.h"
#include "scenes/game/CoreBuilder.h"
#include "scenes/game/EnemyTemplates.h"
#include "scenes/game/GameResultProbe.h"
#include "scenes/game/PlayerImageBuilder.h"

namespace mw {

void BuildTutorialScene() {
    Time::targetFrameRate = 60;
    CreateObject("LocalizationSystem").Add<LocalizationSystem>();
    CreateObject("FontFix").Add<FontFix>();
    CoreBuilder::SetUpCamera();
    BackgroundBuilder::Options backdrop;
    backdrop.scale = 3;
    backdrop.backgroundMoving = true;
    BackgroundBuilder::Build(backdrop);
    CreateObject("CameraShake").Add<CameraShake>();

    CoreBuilder::CoreObjects core = CoreBuilder::BuildCore(CoreBuilder::CoreMode::Tutorial);
    PlayerImageBuilder::Build(core);
    Object& pools = CreateObject("Pools");
    EnemyTemplates::PoolOptions options;
    // The life row exists only once the core is built, so the pools cannot be set up earlier.
    options.lifeParent = core.lifeRow;
    options.tutorial = true;
    EnemyTemplates::AddGamePools(pools, options);

    auto& map = CreateObject("TutorialMapManager").Add<TutorialMapManager>();
    map.meteoritesS = {"meteorite_s_0", "meteorite_s_1", "meteorite_s_2", "meteorite_s_3"};
    CreateObject("ResultProbe").Add<GameResultProbe>();
}

}  // namespace mw
