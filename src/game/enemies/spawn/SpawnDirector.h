// What the spawn directors of every mode share besides the spawn calls: setting any mode's pooled
// meteorite up on the ring, and the wave and enemy-laser sequences. Each director keeps its own
// values, pools and patterns.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/spawn/SpawnCalls.h"

namespace mw {

class GameManagerBase;
class RingSpawner;

namespace SpawnDirector {

// A meteorite from `Pool` at `at`, the ring's point at `rotation`, with one of `sprites`, its hit
// points and speed set: a straight mover picks its own heading. Not yet active; null when the pool
// has none.
template <class Pool, size_t N>
auto* Straight(Vec3 at, float rotation, int32_t speed, float hp, const std::array<std::string, N>& sprites) {
    auto* m = Pool::instance ? Pool::instance->GetPooledObject() : nullptr;
    if (!m) return m;
    m->originalRotation = rotation;
    m->transform().SetPosition(at);
    SpawnCalls::PickSprite(m->sr, sprites);
    m->maxHp = m->currentHp = hp;
    m->originalSpeed = m->speed = static_cast<float>(speed);
    return m;
}

// A homing meteorite, turned by `rotation` plus an integer from `turnLow` to `turnHigh` so that
// its nose points inwards, then set up as a straight one with its turn speed.
template <class Pool, size_t N>
auto* Homing(Vec3 at, float rotation, int32_t turnLow, int32_t turnHigh, int32_t speed, float rotateSpeed, float hp,
             const std::array<std::string, N>& sprites) {
    auto* m = Pool::instance ? Pool::instance->GetPooledObject() : nullptr;
    if (!m) return m;
    m->originalRotation = rotation;
    m->transform().SetRotation(rotation + static_cast<float>(Random::Range(turnLow, turnHigh)));
    m->transform().SetPosition(at);
    SpawnCalls::PickSprite(m->sr, sprites);
    m->rotateSpeed = rotateSpeed;
    m->maxHp = m->currentHp = hp;
    m->originalSpeed = m->speed = static_cast<float>(speed);
    return m;
}

// Activates what a set-up step returned.
template <class T>
void Launch(T* m) {
    if (m) m->object().SetActive(true);
}

// Whether the mode's manager exists and reports the game running.
bool OnGame(GameManagerBase* (*manager)());

// The wave sequence: 1 s, then until the game runs; then for ever the next pattern and its end,
// but no new wave while the mode has no lives (a revive lets them come again).
Sequence Waves(GameManagerBase* (*manager)(), std::function<Sequence()> nextWave);

// The enemy laser's sequence: a first wait, then one from `ring` every 16 to 23 whole seconds (scaled).
Sequence Lasers(RingSpawner& ring, float firstWait);

}  // namespace SpawnDirector
}  // namespace mw
