/*
 * Places bonus meteorites on the ring and switches on the enemy laser, each taken from its pool.
 * When the pool has no instance or hands out nothing, the call ends without a spawn.
 */
#include "game/enemies/spawn/RingSpawner.h"

#include <cmath>

#include "engine/Object.h"
#include "game/enemies/pools/O_Damageorite.h"
#include "game/enemies/pools/O_ExoticLaser.h"
#include "game/enemies/pools/O_Lifeorite.h"

namespace mw {

namespace {
template <class Pool>
auto* Take() {
    Pool* pool = Pool::instance;
    return pool ? pool->GetPooledObject() : nullptr;
}

template <class Bonus>
void Send(Bonus* m, Vec3 at, float rotation, int32_t speed) {
    if (!m) return;
    m->originalRotation = rotation;
    m->transform().SetPosition(at);
    m->speed = speed;
    // Activation comes last, so code that runs on activation already finds angle, position and
    // speed set.
    m->object().SetActive(true);
}
}  // namespace

Vec3 RingSpawner::RingPoint(float degrees) const {
    // With the default radius of 220, 0 degrees gives (220, 0) and 90 degrees about (0, 220).
    return {radius * Cos(degrees * radian), radius * Sin(degrees * radian), 0};
}

void RingSpawner::MakeLifeorite(float _rotation, int32_t _speed) {
    Send(Take<O_Lifeorite>(), RingPoint(_rotation), _rotation, _speed);
}

void RingSpawner::MakeDamageorite(float _rotation, int32_t _speed) {
    Send(Take<O_Damageorite>(), RingPoint(_rotation), _rotation, _speed);
}

void RingSpawner::MakeExoticLaser() {
    if (ExoticLaser* laser = Take<O_ExoticLaser>()) laser->object().SetActive(true);
}

}  // namespace mw
