// What the wave-playing spawn directors share as components: the spawn ring, the base values the
// patterns read, the meteorite pictures, and the five sequences started on the first frame. Each mode's director sets its own values on creation and writes its sequences and
// spawn operations.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "game/enemies/spawn/RingSpawner.h"
#include "game/enemies/spawn/WaveSpawner.h"

namespace mw {

class SpawnDirectorBase : public Component, public WaveSpawner, public RingSpawner {
public:
    float baseDelay = 2.f;  // scaled seconds
    int32_t baseSpeed = 7;
    float bonusItemDelay = 10.f;  // scaled seconds
    int32_t currentPhase = 1;
    // Sprite names; set in the scene.
    std::array<std::string, 4> meteoritesS;
    std::array<std::string, 3> meteoritesM;
    std::array<std::string, 2> meteoritesL;

    // Phase 1, then the five sequences in this order; none ends by itself.
    void Start() override;

    int32_t GetRotation() override;

    virtual Sequence MeteoriteCircuit() = 0;
    virtual Sequence BonusCircuit() = 0;
    virtual Sequence ComboCircuit() = 0;
    virtual Sequence ExoticLaserCircuit() = 0;
    virtual Sequence BaseHpSetting() = 0;

    int32_t SpeedUnit() const override { return baseSpeed; }
    float DelayUnit() const override { return baseDelay; }

protected:
    // Spawns from `pool` (the kind's pool in this director's mode) at the ring's point at
    // `rotation`, with a picture from the kind's list.
    void Order(MeteoriteKind kind, const KindPool& pool, float rotation, int32_t speed, float rotateSpeed, float hp,
               int32_t exp);
};

}  // namespace mw
