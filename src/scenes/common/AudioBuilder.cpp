// Adds a scene's sound objects: the interface-sound player, the effects-volume manager and the music.
#include "scenes/common/AudioBuilder.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "game/meta/PlayerStore.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/SfxManager.h"
#include "game/presentation/SoundIndex.h"

namespace mw {

const std::vector<std::string>& InterfaceClips() {
    static const std::vector<std::string> clips{"ui_page", "ui_button", "ui_error"};
    return clips;
}

const std::vector<std::string>& GameClips() {
    static const std::vector<std::string> clips{
        "level_up",      "skill_select", "countdown_ready", "countdown_start", "game_over",
        "life_lost",     "damage_pickup", "life_pickup",    "laser_warning",   "laser_fire",
        "laser_block",   "overheat",     "blackhole",       "freeze",          "freeze_shatter",
        "combo_bonus",   "new_record",   "promotion",
    };
    return clips;
}

const std::vector<std::string>& StoneClips() {
    static const std::vector<std::string> clips{
        "beam_hit", "critical_hit", "core_break", "meteorite_explode", "big_bang", "shockwave", "coin", "jewel",
    };
    return clips;
}

SceneAudio BuildAudio(SceneMusic music, std::vector<std::pair<AudioSource*, float>> effectSources) {
    SceneAudio out;
    // Creation callbacks wait for the whole set, so the effects manager sees its sources.
    Scene::BuildScope scope;

    Object& managerObj = CreateObject("AudioManager");
    managerObj.Add<AudioSource>();
    AudioManager& manager = managerObj.Add<AudioManager>();
    manager.audioClips = InterfaceClips();
    manager.gameSceneAudioClips = GameClips();
    manager.stoneAudioClips = StoneClips();
    out.audioManager = &manager;

    // Game scenes start their music at once, at the store's volume (their manager sets it again on
    // its first frame). The menu starts its own on its first frame, once the settings file is in.
    Object& musicObj = CreateObject("Bgm");
    AudioSource& bgm = musicObj.Add<AudioSource>(music == SceneMusic::Menu ? "music_menu" : "music_game");
    bgm.loop = true;
    bgm.playOnAwake = music == SceneMusic::Game;
    bgm.volume = PlayerStore::Current() ? PlayerStore::Current()->BgmVolume() : 1.f;
    out.music = &bgm;

    Object& sfxObj = CreateObject("SfxManager");
    SfxManager& sfx = sfxObj.Add<SfxManager>();
    for (auto& [source, volume] : effectSources) {
        sfx.audioSources.push_back(source);
        sfx.volumes.push_back(volume);
    }
    out.sfxManager = &sfx;
    return out;
}

static_assert(kUiSoundCount == 3 && kGameSoundCount == 18 && kStoneSoundCount == 8,
              "the clip lists above follow SoundIndex.h");

}  // namespace mw
