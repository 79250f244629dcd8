#include "game/enemies/spawn/SpawnDirector.h"

#include <cmath>

#include "game/core/GameManagerBase.h"
#include "game/enemies/ExoticLaser.h"
#include "game/enemies/pools/O_ExoticLaser.h"

namespace mw::SpawnDirector {

int32_t Rotation() { return Random::Range(0, 1) == 0 ? Random::Range(30, 149) : Random::Range(210, 329); }

Vec3 RingPoint(float radius, float degrees) {
    return {radius * std::cos(degrees * radian), radius * std::sin(degrees * radian), 0};
}

bool OnGame(GameManagerBase* (*manager)()) {
    GameManagerBase* gm = manager();
    return gm && gm->onGame;
}

Sequence Waves(GameManagerBase* (*manager)(), std::function<Sequence()> nextWave) {
    co_await Wait(1.f);
    while (!OnGame(manager)) co_await Wait(1.f);
    while (true) {
        GameManagerBase* gm = manager();
        if (!gm || gm->currentLife <= 0) {
            co_await Wait(1.f);
            continue;
        }
        co_await nextWave();
    }
}

void ExoticLaser() {
    if (O_ExoticLaser::instance)
        if (mw::ExoticLaser* laser = O_ExoticLaser::instance->GetPooledObject()) laser->object().SetActive(true);
}

Sequence Lasers(float firstWait) {
    co_await Wait(firstWait);
    while (true) {
        co_await Wait(static_cast<float>(Random::Range(16, 23)));
        ExoticLaser();
    }
}

}  // namespace mw::SpawnDirector
