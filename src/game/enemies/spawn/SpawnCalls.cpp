#include "game/enemies/spawn/SpawnCalls.h"

#include <cmath>

#include "engine/Object.h"
#include "game/enemies/pools/O_Damageorite.h"
#include "game/enemies/pools/O_ExoticLaser.h"
#include "game/enemies/pools/O_Lifeorite.h"

namespace mw::SpawnCalls {

namespace {
constexpr float kRadian = 0.017453292f;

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
    m->object().SetActive(true);
}
}  // namespace

int32_t GetRotation() { return Random::Range(0, 1) == 0 ? Random::Range(30, 149) : Random::Range(210, 329); }

Vec3 RingPoint(float radius, float degrees) {
    return {radius * std::cos(degrees * kRadian), radius * std::sin(degrees * kRadian), 0};
}

void Fill(Meteorite& m, int32_t speed, float hp, int32_t exp) {
    m.maxHp = m.currentHp = hp;
    m.originalSpeed = m.speed = static_cast<float>(speed);
    m.score = m.exp = exp;
}

void MakeLifeorite(Vec3 at, float rotation, int32_t speed) { Send(Take<O_Lifeorite>(), at, rotation, speed); }

void MakeDamageorite(Vec3 at, float rotation, int32_t speed) { Send(Take<O_Damageorite>(), at, rotation, speed); }

void MakeExoticLaser() {
    if (ExoticLaser* laser = Take<O_ExoticLaser>()) laser->object().SetActive(true);
}

}  // namespace mw::SpawnCalls
