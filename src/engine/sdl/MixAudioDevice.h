// The mixer the window backend plays through: overlapping effects and looping voices.
//
// Contract: window backend, main thread. It owns the audio output and every clip it loaded (each
// loaded once, on first use, and freed when the device goes); a clip that is missing or does not
// read is logged when first asked for and plays as silence from then on. Without an audio output
// every call is a silent no-op.
#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace mw {

class MixAudioDevice final : public AudioDevice {
public:
    static constexpr int kLoopChannels = 4;
    static constexpr int kEffectChannels = 28;

    // Opens the audio output; without one it logs and stays silent.
    MixAudioDevice();
    ~MixAudioDevice() override;
    MixAudioDevice(const MixAudioDevice&) = delete;
    MixAudioDevice& operator=(const MixAudioDevice&) = delete;

    void PlayOnce(const std::string& clip, float volume) override;
    int StartLoop(const std::string& clip, float volume) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    bool open() const { return open_; }

private:
    Mix_Chunk* Chunk(const std::string& clip);
    static bool IsLoopVoice(int voice) { return voice >= 0 && voice < kLoopChannels; }

    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: missing or unreadable
    unsigned clipsSeen_ = 0;                    // AudioClips' generation when last looked
};

}  // namespace mw
