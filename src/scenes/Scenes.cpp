#include "scenes/Scenes.h"

#include "engine/SceneManager.h"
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

void RegisterScenes() {
    SceneManager::Register(0, "MainScene", BuildMenuScene);
    SceneManager::Register(1, "GameScene", BuildGameScene);
    SceneManager::Register(2, "SpeedScene", BuildSpeedScene);
    SceneManager::Register(3, "TutorialScene", BuildTutorialScene);
    SceneManager::Register(4, "DemoScene", BuildDemoScene);
}

}  // namespace mw
