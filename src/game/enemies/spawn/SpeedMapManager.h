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

    void MakeDirectMeteorite(float _rotation, int32_t _speed);
    void MakeMiddleMeteorite(float _rotation, int32_t _speed);
    void MakeGiantMeteorite(float _rotation, int32_t _speed);
    void MakeHomingMeteorite(float _rotation, int32_t _speed, float _rotateSpeed);
    void MakeHighHomingMeteorite(float _rotation, int32_t _speed, float _rotateSpeed);
    void MakeLifeorite(float _rotation, int32_t _speed);

    Sequence MeteoriteCircuit() override;
    Sequence BonusCircuit() override;
    Sequence ComboCircuit() override;
    Sequence ExoticLaserCircuit() override;
    Sequence BaseHpSetting() override;

    // The next wave's pattern number: a phase from the open ones, then one of its five.
    int32_t DrawPattern() const;

    // The patterns' view: every spawn has one hit point and no reward, whatever is asked.
    float HpUnit() const override { return 1.f; }
    void MakeDirectMeteorite(float r, int32_t s, float, int32_t) override { MakeDirectMeteorite(r, s); }
    void MakeMiddleMeteorite(float r, int32_t s, float, int32_t) override { MakeMiddleMeteorite(r, s); }
    void MakeGiantMeteorite(float r, int32_t s, float, int32_t) override { MakeGiantMeteorite(r, s); }
    void MakeHomingMeteorite(float r, int32_t s, float t, float, int32_t) override { MakeHomingMeteorite(r, s, t); }
    void MakeHighHomingMeteorite(float r, int32_t s, float t, float, int32_t) override {
        MakeHighHomingMeteorite(r, s, t);
    }
};

}  // namespace mw
