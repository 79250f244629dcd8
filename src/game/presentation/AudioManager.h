// The one interface-sound player of the app: the first one made outlives scene loads, and a later
// copy removes itself. Plays short sounds by index from three lists (see SoundIndex.h).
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
    // The source on the surviving manager's object; every sound plays on it.
    static inline AudioSource* audioSrc = nullptr;

    // Clip names (assets/sounds without ".wav"); scene data, filled by the scene's audio builder.
    std::vector<std::string> audioClips{"ui_page", "ui_button", "ui_error"};
    std::vector<std::string> gameSceneAudioClips;
    std::vector<std::string> stoneAudioClips;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Play one clip of a list once on audioSrc, over whatever still plays; an index outside the
    // list is logged and ignored.
    void PlaySound(int index);
    void PlayGameSound(int index);
    void PlayStoneSound(int index);
    // audioSrc's volume = the menu's effects volume × 0.5 (effects volume 1 without a menu).
    void VolumeSetting();

    // The same through the live manager, if there is one.
    static void Play(int index) {
        if (instance) instance->PlaySound(index);
    }
    static void PlayGame(int index) {
        if (instance) instance->PlayGameSound(index);
    }
    static void PlayStone(int index) {
        if (instance) instance->PlayStoneSound(index);
    }

    static constexpr float kVolumeScale = 0.5f;

private:
    static void PlayFrom(const std::vector<std::string>& clips, int index, const char* list);
};

}  // namespace mw
