#include "game/presentation/AudioManager.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "game/meta/MainMenu.h"

namespace mw {

void AudioManager::Awake() {
    if (instance && instance != this) {
        object().Destroy();
        return;
    }
    instance = this;
    if (!object().transform.parent()) object().DontDestroyOnLoad();
}

void AudioManager::Start() {
    if (instance != this) return;
    audioSrc = object().Get<AudioSource>();
    VolumeSetting();
}

void AudioManager::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
        audioSrc = nullptr;
    }
}

void AudioManager::VolumeSetting() {
    if (audioSrc) audioSrc->volume = (MainMenu::instance ? MainMenu::instance->SfxVolume() : 1.f) * 0.5f;
}

void AudioManager::PlayFrom(const std::vector<std::string>& clips, int index) {
    if (index < 0 || index >= static_cast<int>(clips.size())) {
        Log::Write("AudioManager: no sound " + std::to_string(index));
        return;
    }
    const std::string& clip = clips[static_cast<size_t>(index)];
    if (!audioSrc || !AudioClips::Exists(clip)) return;
    audioSrc->PlayOneShot(clip);
}

void AudioManager::PlaySound(int index) { PlayFrom(audioClips, index); }
void AudioManager::PlayGameSound(int index) { PlayFrom(gameSceneAudioClips, index); }
void AudioManager::PlayStoneSound(int index) { PlayFrom(stoneAudioClips, index); }

}  // namespace mw
