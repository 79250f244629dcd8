// The speed mode's spawn director: faster waves of one-hit meteorites in three phases, a life
// bonus every 10 s, the combo trickle, the enemy laser, and a difficulty that only shortens the
// delay, raises the speed and opens phases.
#pragma once

#include <cstdint>

#include "engine/Sequence.h"
#include "game/enemies/spawn/SpawnDirectorBase.h"

namespace mw {

// There is no base hit points value: every spawn has one hit point.
class SpeedMapManager : public SpawnDirectorBase, public Singleton<SpeedMapManager> {
public:
    void Awake() override;

    void MakeDirectMeteorite(float _rotation, int32_t _speed) { MakeMeteorite(MeteoriteKind::Small, _rotation, _speed, 0.f, 1.f, 0); }
    void MakeMiddleMeteorite(float _rotation, int32_t _speed) { MakeMeteorite(MeteoriteKind::Middle, _rotation, _speed, 0.f, 1.f, 0); }
    void MakeGiantMeteorite(float _rotation, int32_t _speed) { MakeMeteorite(MeteoriteKind::Giant, _rotation, _speed, 0.f, 1.f, 0); }
    void MakeHomingMeteorite(float _rotation, int32_t _speed, float _rotateSpeed) {
        MakeMeteorite(MeteoriteKind::Homing, _rotation, _speed, _rotateSpeed, 1.f, 0);
    }
    void MakeHighHomingMeteorite(float _rotation, int32_t _speed, float _rotateSpeed) {
        MakeMeteorite(MeteoriteKind::StrongHoming, _rotation, _speed, _rotateSpeed, 1.f, 0);
    }
    void MakeLifeorite(float _rotation, int32_t _speed);

    Sequence MeteoriteCircuit() override;
    Sequence BonusCircuit() override;
    Sequence ComboCircuit() override;
    Sequence ExoticLaserCircuit() override;
    Sequence BaseHpSetting() override;

    // The next wave's pattern number: a phase from the open ones, then one of its five.
    int32_t DrawPattern() const;

    // Any kind from its speed-mode pool: every spawn has one hit point and no reward, whatever is asked.
    float HpUnit() const override { return 1.f; }
    void MakeMeteorite(MeteoriteKind kind, float _rotation, int32_t _speed, float _rotateSpeed, float, int32_t) override;
};

}  // namespace mw
