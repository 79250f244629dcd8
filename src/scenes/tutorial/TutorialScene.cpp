#include "scenes/tutorial/TutorialScene.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/localisation/FontFix.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/modes/tutorial/TutorialMapManager.h"
#include "game/presentation/CameraShake.h"
#include "scenes/game/CoreBuilder.h"
#include "scenes/game/EnemyTemplates.h"
#include "scenes/game/GameResultProbe.h"

namespace mw {

void BuildTutorialScene() {
    Time::targetFrameRate = 60;
    CreateObject("LocalizationSystem").Add<LocalizationSystem>();
    CreateObject("FontFix").Add<FontFix>();
    CoreBuilder::SetUpCamera();
    Object& bg = CreateObject("Background");
    bg.transform.localPosition = {0, 0, 50};
    bg.transform.localScale = {3, 3, 1};
    bg.Add<SpriteRenderer>("background").sortingOrder = -100;
    CreateObject("CameraShake").Add<CameraShake>();

    CoreBuilder::CoreObjects core = CoreBuilder::BuildCore(CoreBuilder::CoreMode::Tutorial);
    Object& pools = CreateObject("Pools");
    EnemyTemplates::PoolOptions options;
    options.lifeParent = core.lifeRow;
    options.tutorial = true;
    EnemyTemplates::AddGamePools(pools, options);

    auto& map = CreateObject("TutorialMapManager").Add<TutorialMapManager>();
    map.meteoritesS = {"meteorite_s_0", "meteorite_s_1", "meteorite_s_2", "meteorite_s_3"};
    CreateObject("ResultProbe").Add<GameResultProbe>();
}

}  // namespace mw
