/*
 * Paces a mode's waves and lasers with endless sequences that ask for the manager afresh through a
 * function at each check.
 */
#include "game/enemies/spawn/SpawnDirector.h"

#include <cmath>

#include "game/core/GameManagerBase.h"
#include "game/enemies/spawn/RingSpawner.h"

namespace mw::SpawnDirector {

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
        // Awaiting the whole pattern, closing wait included, keeps two waves from overlapping;
        // lives are looked at only between waves.
        co_await nextWave();
    }
}

Sequence Lasers(RingSpawner& ring, float firstWait) {
    co_await Wait(firstWait);
    while (true) {
        co_await Wait(static_cast<float>(Random::Range(16, 23)));
        ring.MakeExoticLaser();
    }
}

}  // namespace mw::SpawnDirector
