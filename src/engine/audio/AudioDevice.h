// Where sound goes: the mixer in the window, a recorder when headless.
#pragma once

#include <string>
#include <vector>

namespace mw {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Plays a clip once, overlapping whatever else plays; volume 0..1.
    virtual void PlayOnce(const std::string& clip, float volume) = 0;
    // Starts a looping clip (music); returns a voice id for the calls below, or -1.
    virtual int StartLoop(const std::string& clip, float volume) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Stop(int voice) = 0;

    // The device in use; a silent recorder until a backend installs its own.
    static AudioDevice& Current();
    static void Install(AudioDevice* device);
};

// Remembers what was played so tests can read it.
class RecordingAudio final : public AudioDevice {
public:
    struct Played {
        std::string clip;
        float volume;
        bool loop;
    };
    void PlayOnce(const std::string& clip, float volume) override { played.push_back({clip, volume, false}); }
    int StartLoop(const std::string& clip, float volume) override {
        played.push_back({clip, volume, true});
        loopVolumes.push_back(volume);
        return static_cast<int>(loopVolumes.size()) - 1;
    }
    void SetVolume(int voice, float volume) override {
        if (voice >= 0 && voice < static_cast<int>(loopVolumes.size())) loopVolumes[static_cast<size_t>(voice)] = volume;
    }
    void Stop(int voice) override {
        if (voice >= 0 && voice < static_cast<int>(loopVolumes.size())) loopVolumes[static_cast<size_t>(voice)] = -1;
    }
    int Count(const std::string& clip) const {
        int n = 0;
        for (auto& p : played)
            if (p.clip == clip) ++n;
        return n;
    }
    std::vector<Played> played;
    std::vector<float> loopVolumes;  // -1 once stopped
};

}  // namespace mw
