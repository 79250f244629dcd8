// What every spawn director places on the spawn ring besides its own meteorites: the ring's points,
// the two bonus meteorites and the enemy laser of the original mode.
#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace mw {

class RingSpawner {
public:
    static constexpr float radian = 0.017453292f;
    float radius = 220.f;

    // The point at `degrees` on the spawn ring.
    Vec3 RingPoint(float degrees) const;

    void MakeLifeorite(float _rotation, int32_t _speed);
    void MakeDamageorite(float _rotation, int32_t _speed);
    void MakeExoticLaser();

protected:
    ~RingSpawner() = default;
};

}  // namespace mw
