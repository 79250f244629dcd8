/*
 * Draws a spawn angle by choosing the side first, then the degree, and fills a meteorite's
 * starting values.
 */
#include "game/enemies/spawn/SpawnCalls.h"

namespace mw::SpawnCalls {

int32_t GetRotation() { return Random::Range(0, 1) == 0 ? Random::Range(30, 149) : Random::Range(210, 329); }

void Fill(Meteorite& m, int32_t speed, float hp, int32_t exp) {
    m.maxHp = m.currentHp = hp;
    m.originalSpeed = m.speed = static_cast<float>(speed);
    m.score = m.exp = exp;
}

}  // namespace mw::SpawnCalls
