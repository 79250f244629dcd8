// Adds a scene's sound objects: the interface-sound player, the effects-volume manager and the music.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mw {

class AudioManager;
class AudioSource;
class SfxManager;

enum class SceneMusic { Menu, Game };

struct SceneAudio {
    // This scene's copy; when an earlier scene's manager survives, the copy removes itself and
    // AudioManager::instance stays the earlier one. Do not keep this pointer.
    AudioManager* audioManager = nullptr;
    SfxManager* sfxManager = nullptr;  // wire to MainMenu::sfxManager in the menu
    // Wire to the scene manager's mainBgm. Game music plays from creation; the menu's waits for
    // MainMenu's first frame to start it.
    AudioSource* music = nullptr;
};

// The clip names of the three lists, in the order of SoundIndex.h.
const std::vector<std::string>& InterfaceClips();
const std::vector<std::string>& GameClips();
const std::vector<std::string>& StoneClips();

// Builds the three objects at the root of the live scene. `effectSources` are the scene's other
// sound sources with their relative volumes (more can be added later with SfxManager::Add).
SceneAudio BuildAudio(SceneMusic music, std::vector<std::pair<AudioSource*, float>> effectSources = {});

}  // namespace mw
