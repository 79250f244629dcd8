// The one interface-sound player of the app: it outlives scene loads, and a later copy removes
// itself. Sounds: 0 page change, 1 button, 2 error.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace mw {

class AudioSource;

class AudioManager : public Component {
public:
    // Not a Singleton<>: the first one must stay the instance when a later copy is made and removed.
    static inline AudioManager* instance = nullptr;
    static inline AudioSource* audioSrc = nullptr;

    std::vector<std::string> audioClips{"ui_page", "ui_button", "ui_error"};  // clip names, scene
    std::vector<std::string> gameSceneAudioClips;
    std::vector<std::string> stoneAudioClips;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlaySound(int index);
    void PlayGameSound(int index);
    void PlayStoneSound(int index);
    void VolumeSetting();

    // Plays interface sound `index` if an audio manager exists.
    static void Play(int index) {
        if (instance) instance->PlaySound(index);
    }

private:
    static void PlayFrom(const std::vector<std::string>& clips, int index);
};

}  // namespace mw
