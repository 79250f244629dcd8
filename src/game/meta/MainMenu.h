// Stand-in for the menu controller until the menu scene exists: the settings a game reads, kept
// across scene loads. Without one the game plays at music volume 1 in the normal layout.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Slider.h"

namespace mw {

class MainMenu : public Component, public Singleton<MainMenu> {
public:
    int32_t currentLanguage = 0;  // 0 English, 1 Japanese, 2 Korean
    bool uiNegative = false;
    Slider* bgmSlider = nullptr;  // its value is the music volume; none means 1
    Slider* sfxSlider = nullptr;  // its value is the effects volume; none means 1

    float BgmVolume() const { return bgmSlider ? bgmSlider->value() : 1.f; }
    float SfxVolume() const { return sfxSlider ? sfxSlider->value() : 1.f; }

    void Awake() override {
        if (!object().transform.parent()) object().DontDestroyOnLoad();
    }
};

}  // namespace mw
