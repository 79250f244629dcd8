// What a wave pattern needs from its spawn director: the current base values and the spawn calls.
#pragma once

#include <cstdint>

#include "game/enemies/MeteoriteKinds.h"

namespace mw {

class WaveSpawner {
public:
    virtual ~WaveSpawner() = default;

    // The director's base values, read anew at each spawn or wait.
    virtual int32_t SpeedUnit() const = 0;  // S
    virtual float HpUnit() const = 0;       // H
    virtual float DelayUnit() const = 0;    // D, scaled seconds

    // A fresh spawn angle in degrees: 30-149 or 210-329.
    virtual int32_t GetRotation() = 0;

    // One meteorite of `kind` from the ring's point at `_rotation` (degrees); `_rotateSpeed` is read
    // by the homing kinds only.
    virtual void MakeMeteorite(MeteoriteKind kind, float _rotation, int32_t _speed, float _rotateSpeed, float _hp,
                               int32_t _exp) = 0;
};

}  // namespace mw
