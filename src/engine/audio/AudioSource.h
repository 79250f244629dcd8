// A sound source on an object: plays its clip once or as a loop, and one-shots over each other.
//
// Contract: a source plays only while its object is live; deactivating or destroying the object
// stops its loop, and one-shots already handed to the mixer finish. Clips are names looked up in
// AudioClips; a missing clip plays as silence after one log line. Nothing here blocks.
#pragma once

#include <string>

#include "engine/Component.h"

namespace mw {

class AudioDevice;

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::string clipName) : clip(std::move(clipName)) {}
    ~AudioSource() override;

    std::string clip;    // a name from assets/sounds (without ".wav")
    float volume = 1;    // 0..1; a playing loop follows changes
    bool loop = false;
    bool mute = false;   // a muted loop keeps running silently
    // Plays the clip whenever the component becomes live (off unless a scene turns it on).
    bool playOnAwake = false;

    // Plays `clip`: once, or as a loop (restarting one already running).
    void Play();
    // Stops the loop; one-shots already playing finish.
    void Stop();
    // Plays a clip once at volume × volumeScale, overlapping everything else.
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.f);
    // A loop is running.
    bool isPlaying() const { return voice_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float EffectiveVolume() const;

    AudioDevice* device_ = nullptr;  // the device the loop runs on
    int voice_ = -1;
    // A loop asked for whose clip could not be played yet; tried again when clips arrive.
    bool waiting_ = false;
    unsigned clipsSeen_ = 0;
    float sentVolume_ = 0;
};

}  // namespace mw
