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

    // Any kind from its original-mode pool; the reward becomes its score and experience.
    void MakeMeteorite(MeteoriteKind kind, float _rotation, int32_t _speed, float _rotateSpeed, float _hp,
                       int32_t _exp) override;
    void MakeDirectMeteorite(float _rotation, int32_t _speed, float _hp, int32_t _exp) {
        MakeMeteorite(MeteoriteKind::Small, _rotation, _speed, 0.f, _hp, _exp);
    }
    void MakeMiddleMeteorite(float _rotation, int32_t _speed, float _hp, int32_t _exp) {
        MakeMeteorite(MeteoriteKind::Middle, _rotation, _speed, 0.f, _hp, _exp);
    }
    void MakeGiantMeteorite(float _rotation, int32_t _speed, float _hp, int32_t _exp) {
        MakeMeteorite(MeteoriteKind::Giant, _rotation, _speed, 0.f, _hp, _exp);
    }
    void MakeHomingMeteorite(float _rotation, int32_t _speed, float _rotateSpeed, float _hp, int32_t _exp) {
        MakeMeteorite(MeteoriteKind::Homing, _rotation, _speed, _rotateSpeed, _hp, _exp);
    }
    void MakeHighHomingMeteorite(float _rotation, int32_t _speed, float _rotateSpeed, float _hp, int32_t _exp) {
        MakeMeteorite(MeteoriteKind::StrongHoming, _rotation, _speed, _rotateSpeed, _hp, _exp);
    }

    Sequence MeteoriteCircuit() override;
    Sequence BonusCircuit() override;
    Sequence ComboCircuit() override;
    Sequence ExoticLaserCircuit() override;
    Sequence BaseHpSetting() override;

    float HpUnit() const override { return baseHp; }
};

}  // namespace mw
