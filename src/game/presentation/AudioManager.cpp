// The one interface-sound player of the app: the first one made outlives scene loads.
#include "game/presentation/AudioManager.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "game/meta/PlayerStore.h"

namespace mw {

void AudioManager::Awake() {
    if (instance && instance != this) {
        // The earlier scene's manager keeps playing; this copy goes with its whole object.
        object().Destroy();
        return;
    }
    instance = this;
    // Taken now as well as on the first frame, so a sound asked for on the frame of creation plays.
    audioSrc = object().Get<AudioSource>();
    VolumeSetting();
    if (!object().transform.parent())
        object().DontDestroyOnLoad();
    else
        Log::Warn("AudioManager: not a root object, it will not outlive this scene");
}

void AudioManager::Start() {
    if (instance != this) return;
    audioSrc = object().Get<AudioSource>();
    if (!audioSrc) audioSrc = &object().Add<AudioSource>();
    VolumeSetting();
}

void AudioManager::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
        audioSrc = nullptr;
    }
}

void AudioManager::VolumeSetting() {
    if (!audioSrc) return;
    const float effects = PlayerStore::Current() ? PlayerStore::Current()->SfxVolume() : 1.f;
    audioSrc->volume = effects * kVolumeScale;
}

void AudioManager::PlayFrom(const std::vector<std::string>& clips, int index, const char* list) {
    if (index < 0 || index >= static_cast<int>(clips.size())) {
        Log::Warn(std::string("AudioManager: no ") + list + " sound " + std::to_string(index));
        return;
    }
    const std::string& clip = clips[static_cast<size_t>(index)];
    // A missing clip is logged once by AudioClips and stays silent.
    if (!audioSrc || !AudioClips::Exists(clip)) return;
    audioSrc->PlayOneShot(clip);
}

void AudioManager::PlaySound(int index) { PlayFrom(audioClips, index, "interface"); }
void AudioManager::PlayGameSound(int index) { PlayFrom(gameSceneAudioClips, index, "game"); }
void AudioManager::PlayStoneSound(int index) { PlayFrom(stoneAudioClips, index, "meteorite"); }

}  // namespace mw
