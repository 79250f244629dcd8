// Applies the menu's effects volume to a scene's own sound sources, each at its relative volume.
#include "game/presentation/SfxManager.h"

#include "engine/audio/AudioSource.h"
#include "game/meta/PlayerStore.h"
#include "game/presentation/AudioManager.h"

namespace mw {

namespace {

float EffectsVolume() { return PlayerStore::Current() ? PlayerStore::Current()->SfxVolume() : 1.f; }

}  // namespace

void SfxManager::Awake() { VolumeSetting(); }

void SfxManager::VolumeSetting() {
    const float v = EffectsVolume();
    for (size_t i = 0; i < audioSources.size(); ++i)
        if (audioSources[i]) audioSources[i]->volume = v * (i < volumes.size() ? volumes[i] : 1.f);
    if (AudioManager::instance) AudioManager::instance->VolumeSetting();
}

void SfxManager::Add(AudioSource* source, float relativeVolume) {
    audioSources.push_back(source);
    volumes.resize(audioSources.size() - 1, 1.f);
    volumes.push_back(relativeVolume);
    if (source) source->volume = EffectsVolume() * relativeVolume;
}

}  // namespace mw
