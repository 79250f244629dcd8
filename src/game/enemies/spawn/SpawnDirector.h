// What the spawn directors of every mode share: the spawn ring and its angles, setting a pooled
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

namespace mw {

class GameManagerBase;

namespace SpawnDirector {

inline constexpr float radian = 0.017453292f;

// A fresh spawn angle in degrees: 30-149 or 210-329, one chance in two each.
int32_t Rotation();
// The point at `degrees` on a ring of `radius` round the planet.
Vec3 RingPoint(float radius, float degrees);

// One of `sprites`, drawn from the look stream; an empty slot keeps the template's picture rather
// than drawing nothing.
template <size_t N>
void PickSprite(SpriteRenderer* sr, const std::array<std::string, N>& sprites) {
    const std::string& name = sprites[static_cast<size_t>(Random::Looks().Range(0, static_cast<int32_t>(N) - 1))];
    if (sr && !name.empty()) sr->sprite = name;
}

// A meteorite from `Pool` on the ring at `rotation` with one of `sprites`, its hit points and
// speed set: a straight mover picks its own heading. Not yet active; null when the pool has none.
template <class Pool, size_t N>
auto* Straight(float radius, float rotation, int32_t speed, float hp, const std::array<std::string, N>& sprites) {
    auto* m = Pool::instance ? Pool::instance->GetPooledObject() : nullptr;
    if (!m) return m;
    m->originalRotation = rotation;
    m->transform().SetPosition(RingPoint(radius, rotation));
    PickSprite(m->sr, sprites);
    m->maxHp = m->currentHp = hp;
    m->originalSpeed = m->speed = static_cast<float>(speed);
    return m;
}

// A homing meteorite, turned by `rotation` plus an integer from `turnLow` to `turnHigh` so that
// its nose points inwards, then set up as a straight one with its turn speed.
template <class Pool, size_t N>
auto* Homing(float radius, float rotation, int32_t turnLow, int32_t turnHigh, int32_t speed, float rotateSpeed,
             float hp, const std::array<std::string, N>& sprites) {
    auto* m = Pool::instance ? Pool::instance->GetPooledObject() : nullptr;
    if (!m) return m;
    m->originalRotation = rotation;
    m->transform().SetRotation(rotation + static_cast<float>(Random::Range(turnLow, turnHigh)));
    m->transform().SetPosition(RingPoint(radius, rotation));
    PickSprite(m->sr, sprites);
    m->rotateSpeed = rotateSpeed;
    m->maxHp = m->currentHp = hp;
    m->originalSpeed = m->speed = static_cast<float>(speed);
    return m;
}

// A bonus meteorite from `Pool`, placed on the ring and sent off.
template <class Pool>
void Bonus(float radius, float rotation, int32_t speed) {
    auto* m = Pool::instance ? Pool::instance->GetPooledObject() : nullptr;
    if (!m) return;
    m->originalRotation = rotation;
    m->transform().SetPosition(RingPoint(radius, rotation));
    m->speed = speed;
    m->object().SetActive(true);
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

// Sends an enemy laser from its pool.
void ExoticLaser();
// The enemy laser's sequence: a first wait, then one every 16 to 23 whole seconds (scaled).
Sequence Lasers(float firstWait);

}  // namespace SpawnDirector
}  // namespace mw
