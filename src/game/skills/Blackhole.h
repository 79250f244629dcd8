// A black hole of the black-hole skill: opens, swirls with pulsing sub-effects while its time
// lasts, closes and returns to its pool. Meteorites react to the tag "Blackhole" of its trigger.
#pragma once

#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "game/skills/SpriteFrame.h"

namespace mw {

class Object;
class SpriteRenderer;

class Blackhole : public Component {
public:
    SpriteRenderer* thisSpriteRenderer = nullptr;  // scene
    std::vector<SpriteFrame> openingSprites;       // scene
    std::vector<SpriteFrame> remainingSprites;     // scene; at least one frame
    std::vector<SpriteFrame> endingSprites;        // scene
    std::array<Object*, 7> subEffects{};           // scene
    float remainTime = 0.f;  // scaled seconds left; set by the spawner before activation
    static constexpr float openingDelay = 0.0832f;     // scaled seconds per animation frame
    static constexpr float subEffectRemain0 = 0.2085f;  // scaled seconds per pulse step
    static constexpr float subEffectRemain1 = 0.2085f;
    static constexpr float subEffectRemain2 = 0.1665f;
    static constexpr float subEffectRemain3 = 0.5f;

    void OnEnable() override;
    void Update() override;

    Sequence Main();
    // Shows a, then b, hides a, hides b, a step every `step` scaled seconds, while time remains.
    Sequence SubEffect(int a, int b, float step);
    // Restarts sub-effect 3 every 0.5 scaled seconds while time remains.
    Sequence SubEffectWave();

private:
    Sequence Play(const std::vector<SpriteFrame>& frames);
    void ShowSubEffect(int index, bool on);
};

}  // namespace mw
