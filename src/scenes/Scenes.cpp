#include "scenes/Scenes.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/core/BackKey.h"
#include "game/modes/GameModes.h"
#include "scenes/common/QuitPromptBuilder.h"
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
// Every scene answers the back key, and asks before quitting when there is something to lose.
template <void (*Build)()>
void WithBackKey() {
    Build();
    CreateObject("BackKey").Add<BackKey>();
    BuildQuitPrompt();
}

// The original mode also shows a new player how to hold both ends with a mouse.
void BuildGameSceneWithHint() {
    BuildGameScene();
    BuildControlHint();
}

// The builder of each game mode's scene, in the order of the table of modes.
struct ModeBuilder {
    GameMode mode;
    void (*build)();
};
constexpr std::array kModeBuilders{
    ModeBuilder{GameMode::Original, WithBackKey<BuildGameSceneWithHint>},
    ModeBuilder{GameMode::Speed, WithBackKey<BuildSpeedScene>},
    ModeBuilder{GameMode::Tutorial, WithBackKey<BuildTutorialScene>},
};

constexpr bool EveryModeHasItsBuilder() {
    if (kModeBuilders.size() != kGameModeCount) return false;
    for (size_t i = 0; i < kModeBuilders.size(); ++i)
        if (static_cast<size_t>(kModeBuilders[i].mode) != i) return false;
    return true;
}
static_assert(EveryModeHasItsBuilder(), "every entry of the table of modes has its scene builder, in table order");
}  // namespace

void RegisterScenes() {
    SceneManager::Register(kMenuSceneIndex, "MainScene", WithBackKey<BuildMenuScene>);
    for (const ModeBuilder& b : kModeBuilders) {
        const GameModeEntry& mode = ModeOf(b.mode);
        SceneManager::Register(mode.scene, std::string(mode.sceneName), b.build);
    }
    SceneManager::Register(kDemoSceneIndex, "DemoScene", BuildDemoScene);
}

}  // namespace mw
