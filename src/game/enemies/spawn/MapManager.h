// The original mode's spawn director: waves, bonus meteorites, the combo trickle, the enemy laser
// and the difficulty that rises every 5 s.
#pragma once

#include <cstdint>

#include "engine/Sequence.h"
#include "game/enemies/spawn/SpawnDirectorBase.h"

namespace mw {

class MapManager : public SpawnDirectorBase, public Singleton<MapManager> {
public:
    float baseHp = 4.f;

    void Awake() override;

    void MakeDirectMeteorite(float _rotation, int32_t _speed, float _hp, int32_t _exp) override;
    void MakeMiddleMeteorite(float _rotation, int32_t _speed, float _hp, int32_t _exp) override;
    void MakeGiantMeteorite(float _rotation, int32_t _speed, float _hp, int32_t _exp) override;
    void MakeHomingMeteorite(float _rotation, int32_t _speed, float _rotateSpeed, float _hp, int32_t _exp) override;
    void MakeHighHomingMeteorite(float _rotation, int32_t _speed, float _rotateSpeed, float _hp,
                                 int32_t _exp) override;

    Sequence MeteoriteCircuit() override;
    Sequence BonusCircuit() override;
    Sequence ComboCircuit() override;
    Sequence ExoticLaserCircuit() override;
    Sequence BaseHpSetting() override;

    float HpUnit() const override { return baseHp; }
};

}  // namespace mw
