/*
 * Keeps at most one looping voice on the current audio device, while one-shots are handed over and
 * not tracked. Play records the loop's voice and device; Update then sends volume changes or
 * retries a refused loop, and Stop ends it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Math.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioDevice.h"

namespace mw {

AudioSource::~AudioSource() { Stop(); }

float AudioSource::EffectiveVolume() const { return mute ? 0.f : Clamp01(volume); }

void AudioSource::Play() {
    if (clip.empty()) return;
    if (!loop) {
        PlayOneShot(clip, 1.f);
        return;
    }
    // Must come before device_ and voice_ are overwritten, or the old loop could no longer be
    // stopped.
    Stop();
    device_ = &AudioDevice::Current();
    sentVolume_ = EffectiveVolume();
    voice_ = device_->StartLoop(clip, sentVolume_);
    waiting_ = voice_ < 0;
    clipsSeen_ = AudioClips::generation();
}

void AudioSource::Stop() {
    // A device swapped since the loop started no longer knows its voice.
    if (voice_ >= 0 && device_ == &AudioDevice::Current()) device_->Stop(voice_);
    voice_ = -1;
    device_ = nullptr;
    waiting_ = false;
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    // Clamped after multiplying: volume 0.5 with scale 3 gives 1.5, sent as 1.
    float v = mute ? 0.f : Clamp01(volume * volumeScale);
    // Nothing is sent for silence, so a muted source never reaches the mixer.
    if (oneShotClip.empty() || v <= 0.f) return;
    AudioDevice::Current().PlayOnce(oneShotClip, v);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    // Comparing generations limits retries to one per change, not one per frame.
    if (waiting_ && clipsSeen_ != AudioClips::generation()) Play();
    if (voice_ < 0) return;
    float v = EffectiveVolume();
    if (v != sentVolume_ && device_ == &AudioDevice::Current()) {
        device_->SetVolume(voice_, v);
        sentVolume_ = v;
    }
}

}  // namespace mw
