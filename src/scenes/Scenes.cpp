#include "scenes/Scenes.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/core/BackKey.h"
#include "scenes/common/SaveBuilder.h"
#include "scenes/DemoScene.h"
#include "scenes/game/GameScene.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/speed/SpeedScene.h"
#include "scenes/tutorial/TutorialScene.h"

namespace mw {

AppSettingsData& AppSettings() {
    static AppSettingsData s;
    return s;
}

namespace {
// Every scene answers the back key.
template <void (*Build)()>
void WithBackKey() {
    Build();
    CreateObject("BackKey").Add<BackKey>();
}

// The original mode also shows a new player how to hold both ends with a mouse.
void BuildGameSceneWithHint() {
    BuildGameScene();
    BuildControlHint();
}
}  // namespace

void RegisterScenes() {
    SceneManager::Register(0, "MainScene", WithBackKey<BuildMenuScene>);
    SceneManager::Register(1, "GameScene", WithBackKey<BuildGameSceneWithHint>);
    SceneManager::Register(2, "SpeedScene", WithBackKey<BuildSpeedScene>);
    SceneManager::Register(3, "TutorialScene", WithBackKey<BuildTutorialScene>);
    SceneManager::Register(4, "DemoScene", BuildDemoScene);
}

}  // namespace mw
