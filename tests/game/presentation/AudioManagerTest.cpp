// Interface sounds at the effects volume, the one audio manager that outlives scene loads, the scene
// sources' volumes and the music of each scene.
#include "game/presentation/AudioManager.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "game/meta/MainMenu.h"
#include "game/presentation/SfxManager.h"
#include "game/presentation/SoundIndex.h"
#include "scenes/common/AudioBuilder.h"
#include "support/EngineFixture.h"

namespace mw::test {
namespace {

// Builds scene audio with BuildAudio, runs frames so that it starts, and reads what the recording
// backend was asked to play. Volumes come from a MainMenu, which the tests create when they need a
// setting other than the default. The recorder collects everything since its last clear, so tests
// clear it after the start-up frames and before the sounds they count. The scene tests also follow
// the static AudioManager pointers and the music loops from one load to the next.
class AudioManagerTest : public EngineFixture {
protected:
    RecordingAudio& rec() { return backend.recorder; }
    // The menu store after the menu scene has gone: volumes kept, no sliders.
    MainMenu& MakeMenu(float effects, float music = 0.4f) {
        MainMenu& menu = CreateObject("MainMenu").Add<MainMenu>();
        menu.SetSfxVolume(effects);
        menu.SetBgmVolume(music);
        return menu;
    }
    template <class T>
    static int CountInScene() {
        std::vector<T*> all;
        for (Object* root : Scene::Live().roots()) root->GetAllInChildren(all, true);
        return static_cast<int>(all.size());
    }
};

TEST_F(AudioManagerTest, InterfaceSoundsPlayAtHalfTheEffectsVolumeAndZeroMutes) {
    // Here played is the count for each call, and three calls follow, so a row expects either no
    // sounds or three. The volume is half the setting: 0.5 gives 0.25.
    const struct {
        float effects;
        int played;
        float volume;
    } cases[] = {{0.f, 0, 0.f}, {0.5f, 1, 0.25f}, {1.f, 1, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effects);
        // Each row starts from a fresh runtime, so the menu and manager of the previous row cannot
        // affect its volumes.
        Runtime::ResetAll();
        rec().played.clear();
        MakeMenu(c.effects);
        BuildAudio(SceneMusic::Menu);
        Frames(1);
        // Drops whatever the start-up frame played, leaving only the three sounds below to count.
        rec().played.clear();
        AudioManager::Play(kUiButton);
        AudioManager::PlayGame(kGameLevelUp);
        AudioManager::PlayStone(kStoneCoin);
        ASSERT_EQ(static_cast<int>(rec().played.size()), 3 * c.played);
        for (auto& p : rec().played) EXPECT_FLOAT_EQ(p.volume, c.volume);
    }
}

TEST_F(AudioManagerTest, WithoutAMenuSoundsPlayAtHalfVolume) {
    BuildAudio(SceneMusic::Game);
    Frames(1);
    AudioManager::Play(kUiError);
    ASSERT_EQ(rec().Count("ui_error"), 1);
    EXPECT_FLOAT_EQ(rec().played.back().volume, 0.5f);
}

TEST_F(AudioManagerTest, TheFirstManagerSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    // Both builders call BuildAudio, so every load brings another manager that has to give way to
    // the first.
    SceneManager::Register(0, "MainScene", [] { BuildAudio(SceneMusic::Menu); });
    SceneManager::Register(1, "GameScene", [] { BuildAudio(SceneMusic::Game); });
    SceneManager::LoadNow(0);
    Frames(1);
    AudioManager* first = AudioManager::instance;
    AudioSource* firstSource = AudioManager::audioSrc;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(firstSource, nullptr);

    for (int scene : {1, 0, 1}) {
        SCOPED_TRACE(scene);
        SceneManager::LoadScene(scene);
        Frames(2);
        EXPECT_EQ(AudioManager::instance, first);
        EXPECT_EQ(AudioManager::audioSrc, firstSource);
        // The survivor must be reachable from the roots of the new live scene, and the copy must
        // be gone by the second frame.
        EXPECT_EQ(CountInScene<AudioManager>(), 1);
        rec().played.clear();
        AudioManager::Play(kUiPageChange);
        EXPECT_EQ(rec().Count("ui_page"), 1);
    }
}

TEST_F(AudioManagerTest, EachSceneLoopsItsOwnMusicAndStopsTheOldOne) {
    SceneManager::Register(0, "MainScene", [] {
        MainMenu& menu = CreateObject("MainMenu").Add<MainMenu>();
        menu.SetBgmVolume(0.3f);
        menu.scene.menuScene = &CreateObject("MenuScene");
        menu.scene.mainBgm = BuildAudio(SceneMusic::Menu).music;
        menu.CheckSceneReferences(Wiring::OnMissing::StandIn);  // only the music matters here
    });
    SceneManager::Register(1, "GameScene", [] { BuildAudio(SceneMusic::Game); });
    SceneManager::LoadNow(0);
    Frames(1);
    SceneManager::LoadScene(1);
    Frames(1);
    // Two loops are expected over both scenes, and the checks below index them in the order they
    // started: the menu's at 0, the game's at 1.
    ASSERT_EQ(rec().loopVolumes.size(), 2u);
    EXPECT_TRUE(rec().played[0].loop && rec().played[0].clip == "music_menu");
    EXPECT_FLOAT_EQ(rec().played[0].volume, 0.3f) << "started by the menu at its volume";
    EXPECT_EQ(rec().loopVolumes[0], -1.f) << "stopped with its scene";
    EXPECT_EQ(rec().played[1].clip, "music_game");
    // The game scene's builder sets no volume, so 0.3 has to carry over from the menu scene.
    EXPECT_FLOAT_EQ(rec().loopVolumes[1], 0.3f) << "the store's music volume";
}

TEST_F(AudioManagerTest, SceneSourcesFollowTheEffectsVolumeAndEmptyEntriesAreSkipped) {
    MainMenu& menu = MakeMenu(0.8f);
    AudioSource& a = CreateObject("a").Add<AudioSource>();
    AudioSource& b = CreateObject("b").Add<AudioSource>();
    AudioSource& c = CreateObject("c").Add<AudioSource>();
    SceneAudio audio = BuildAudio(SceneMusic::Game, {{&a, 0.5f}, {nullptr, 0.3f}, {&b, 1.f}});
    audio.sfxManager->volumes.pop_back();  // a missing relative volume counts as 1
    // The volume just removed was b's, as b came last. The 0.25 must still reach c and not fill
    // b's gap: c becomes 0.8 * 0.25 = 0.2, and b reaches the full 1 further down.
    audio.sfxManager->Add(&c, 0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(a.volume, 0.4f);
    EXPECT_FLOAT_EQ(c.volume, 0.2f);

    menu.SetSfxVolume(0.f);
    // The test applies the new setting to the sources explicitly after changing it in the menu.
    audio.sfxManager->VolumeSetting();
    EXPECT_EQ(a.volume, 0.f);
    EXPECT_EQ(b.volume, 0.f);
    EXPECT_EQ(c.volume, 0.f);
    EXPECT_EQ(AudioManager::audioSrc->volume, 0.f);
    rec().played.clear();
    AudioManager::Play(kUiButton);
    // At zero no play request reaches the backend at all, not even a silent one.
    EXPECT_TRUE(rec().played.empty());

    // Raising the volume again after zero shows that the relative volumes are kept apart: scaling
    // the sources' current values would leave them at 0.
    menu.SetSfxVolume(1.f);
    audio.sfxManager->VolumeSetting();
    EXPECT_FLOAT_EQ(b.volume, 1.f);
    EXPECT_FLOAT_EQ(AudioManager::audioSrc->volume, 0.5f);
}

TEST_F(AudioManagerTest, EveryListedClipExistsAndUnknownIndicesAreLoggedNotPlayed) {
    for (const auto* list : {&InterfaceClips(), &GameClips(), &StoneClips()})
        for (const std::string& clip : *list) EXPECT_TRUE(AudioClips::Exists(clip)) << clip;
    // The counts serve as the first index past the end, so a clip added to a list needs its
    // constant changed too.
    EXPECT_EQ(static_cast<int>(GameClips().size()), kGameSoundCount);
    EXPECT_EQ(static_cast<int>(StoneClips().size()), kStoneSoundCount);

    BuildAudio(SceneMusic::Game);
    Frames(1);
    rec().played.clear();
    // Capture begins after the scene has started, so the three lines counted below come from the
    // three bad indices.
    LogCapture log;
    AudioManager::Play(3);
    AudioManager::PlayGame(-1);
    AudioManager::PlayStone(kStoneSoundCount);
    EXPECT_TRUE(rec().played.empty());
    EXPECT_EQ(log.lines().size(), 3u);
    // Valid indices must still play after the refused ones.
    AudioManager::PlayGame(kGameOver);
    AudioManager::PlayStone(kStoneExplode);
    EXPECT_EQ(rec().Count("game_over"), 1);
    EXPECT_EQ(rec().Count("meteorite_explode"), 1);
}

}  // namespace
}  // namespace mw::test
