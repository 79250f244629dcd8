// The original mode's spawn director: waves, bonus meteorites, the combo trickle, the enemy laser
// and the difficulty that rises every 5 s.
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

class MapManager : public Component, public Singleton<MapManager>, public WaveSpawner, public RingSpawner {
public:
    float baseHp = 4.f;
    float baseDelay = 2.f;  // scaled seconds
    int32_t baseSpeed = 7;
    float bonusItemDelay = 10.f;  // scaled seconds
    int32_t currentPhase = 1;
    // Sprite names; set in the scene.
    std::array<std::string, 4> meteoritesS;
    std::array<std::string, 3> meteoritesM;
    std::array<std::string, 2> meteoritesL;

    void Awake() override;
    void Start() override;

    int32_t GetRotation() override;

    void MakeDirectMeteorite(float _rotation, int32_t _speed, float _hp, int32_t _exp) override;
    void MakeMiddleMeteorite(float _rotation, int32_t _speed, float _hp, int32_t _exp) override;
    void MakeGiantMeteorite(float _rotation, int32_t _speed, float _hp, int32_t _exp) override;
    void MakeHomingMeteorite(float _rotation, int32_t _speed, float _rotateSpeed, float _hp, int32_t _exp) override;
    void MakeHighHomingMeteorite(float _rotation, int32_t _speed, float _rotateSpeed, float _hp,
                                 int32_t _exp) override;

    // The five sequences, started on the first frame; none ends by itself.
    Sequence MeteoriteCircuit();
    Sequence BonusCircuit();
    Sequence ComboCircuit();
    Sequence ExoticLaserCircuit();
    Sequence BaseHpSetting();

    int32_t SpeedUnit() const override { return baseSpeed; }
    float HpUnit() const override { return baseHp; }
    float DelayUnit() const override { return baseDelay; }

private:
    static bool OnGame();
    static int32_t CurrentLife();
};

}  // namespace mw
