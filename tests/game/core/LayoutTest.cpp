// The inverted layout chosen in the menu, and the interface sounds of the pause menu.
#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/meta/MainMenu.h"
#include "game/presentation/AudioManager.h"
#include "game/skills/LevelUpPanel.h"
#include "game/core/CoreSceneFixture.h"

namespace mw {
namespace {

// Builds the core scene under the conditions a test needs, lets simulated time run, and compares
// panel positions or recorded sound names with what is expected. The layout test creates its own
// menu before the core scene, because the choice must exist by the time the game manager picks its
// panel places. The sound tests start from a finished core scene and count the clips the headless
// backend has recorded.
class LayoutTest : public test::EngineFixture {};

TEST_F(LayoutTest, InvertedLayoutSwapsThePanelsAndTheirDirections) {
    {
        Scene::BuildScope scope;
        CreateObject("Menu").Add<MainMenu>().settings.uiNegative = true;
    }
    test::BuildCoreScene();
    GameManager* gm = GameManager::instance;
    // The panel places are read after one frame, once the manager has taken over the menu's
    // choice, and before the panels have slid in.
    Frames(1);
    ASSERT_TRUE(gm->uiNegative);
    const std::pair<RectTransform*, RectTransform*> pairs[] = {{gm->hud.negativeLifeObj, gm->hud.negativeLifePosition},
                                                               {gm->hud.negativeScoreObj, gm->hud.negativeScorePosition},
                                                               {gm->hud.negativeExpObj, gm->hud.negativeExpPosition},
                                                               {gm->hud.negativeSkillsObj, gm->hud.negativeSkillsPosition}};
    for (auto [obj, place] : pairs) {
        EXPECT_EQ(obj->anchorMin(), place->anchorMin());
        EXPECT_EQ(obj->pivot(), place->pivot());
    }
    // The life panel now sits at the bottom, waits below the screen and rises into place.
    EXPECT_FLOAT_EQ(gm->lifePanelPosition.y, gm->hud.negativeLifePosition->transform().position().y);
    EXPECT_LT(gm->lifePanelPosition.y, 1080.f);
    // Each panel waits 2160 units from its home on its own side: a life panel with its home at 300
    // would wait at -1860.
    EXPECT_FLOAT_EQ(gm->hud.lifePanel->transform().position().y, gm->lifePanelPosition.y - 2160.f);
    EXPECT_FLOAT_EQ(gm->hud.expPanel->transform().position().y, gm->expPanelPosition.y + 2160.f);
    EXPECT_GT(gm->expPanelPosition.y, 1080.f);
    // The level-up panel gets the gauge's home as designed for this layout, not the parked place.
    const float home = LevelUpPanel::instance->originalExpPosition.y;
    // The gauge's home lies above 1080, so its waiting place lies above 3240. A value below 2160
    // therefore cannot be the waiting place.
    EXPECT_GT(home, 1080.f);
    EXPECT_LT(home, 2160.f);
    Seconds(5.0);
    EXPECT_FLOAT_EQ(gm->hud.lifePanel->transform().position().y, gm->lifePanelPosition.y);
    EXPECT_FLOAT_EQ(gm->hud.expPanel->transform().position().y, gm->expPanelPosition.y);
}

class SoundTest : public test::CoreSceneFixture {};

TEST_F(SoundTest, PauseMenuButtonsClick) {
    gm->PauseButton();
    gm->ResumeButton();
    // One click per call: two calls, two recorded clips.
    EXPECT_EQ(backend.recorder.Count("ui_button"), 2);
}

TEST_F(SoundTest, ALaterAudioManagerRemovesItself) {
    AudioManager* first = AudioManager::instance;
    ASSERT_NE(first, nullptr);
    {
        Scene::BuildScope scope;
        Object& again = CreateObject("AudioManager");
        again.Add<AudioSource>();
        again.Add<AudioManager>();
    }
    Frames(2);
    EXPECT_EQ(AudioManager::instance, first);
    int managers = 0;
    // A manager attached to a child object would not be counted, since the loop looks at root
    // objects.
    for (Object* root : Scene::Live().roots())
        if (root->Get<AudioManager>()) ++managers;
    EXPECT_EQ(managers, 1);
    // Sound 2 is recorded as ui_error. A count of exactly 1 shows that the surviving manager still
    // plays, and that the removed one adds no second clip.
    AudioManager::Play(2);
    EXPECT_EQ(backend.recorder.Count("ui_error"), 1);
}

}  // namespace
}  // namespace mw
