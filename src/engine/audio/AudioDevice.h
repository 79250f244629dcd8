// Where sound goes: the mixer in the window, a recorder when headless.
//
// Contract: main thread only. A backend installs its device for as long as it runs and uninstalls
// it (Install(nullptr)) before the device goes; Current() is never null (a silent recorder stands
// in). Voice ids are the device's own; an unknown or stopped voice is ignored, never an error. A
// clip is named as in the sounds folder, and a missing one plays as silence.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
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

// Remembers what was played so tests can read it. A headless session may play for days of game
// time, so only the latest plays are kept in order; the count of every clip is kept whole.
class RecordingAudio final : public AudioDevice {
public:
    struct Played {
        std::string clip;
        float volume;
        bool loop;
    };
    // The plays in order, the oldest dropped beyond kKept; Count() still sees every play since the
    // last clear().
    class PlayedLog {
    public:
        static constexpr size_t kKept = 4096;
        void push_back(Played p) {
            ++counts_[p.clip];
            if (recent_.size() == kKept) recent_.pop_front();
            recent_.push_back(std::move(p));
        }
        void clear() {
            recent_.clear();
            counts_.clear();
        }
        size_t size() const { return recent_.size(); }
        bool empty() const { return recent_.empty(); }
        const Played& operator[](size_t i) const { return recent_[i]; }
        const Played& back() const { return recent_.back(); }
        auto begin() const { return recent_.begin(); }
        auto end() const { return recent_.end(); }
        int Count(const std::string& clip) const {
            auto it = counts_.find(clip);
            return it == counts_.end() ? 0 : it->second;
        }

    private:
        std::deque<Played> recent_;
        std::map<std::string, int, std::less<>> counts_;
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
    int Count(const std::string& clip) const { return played.Count(clip); }
    PlayedLog played;
    std::vector<float> loopVolumes;  // -1 once stopped; one entry per music start
};

}  // namespace mw
