// Applies the menu's effects volume to a scene's own sound sources, each at its relative volume.
#pragma once

#include <vector>

#include "engine/Component.h"

namespace mw {

class AudioSource;

class SfxManager : public Component {
public:
    // Scene data. Entries may be null (skipped); every source must live as long as this manager
    // (same scene, not destroyed on its own). A missing relative volume counts as 1.
    std::vector<AudioSource*> audioSources;
    std::vector<float> volumes;

    void Awake() override;

    // Each source's volume = effects volume × its relative volume (effects volume 1 without a
    // menu), then the audio manager's VolumeSetting.
    void VolumeSetting();

    // Adds a source after creation and gives it its volume at once.
    void Add(AudioSource* source, float relativeVolume = 1.f);
};

}  // namespace mw
