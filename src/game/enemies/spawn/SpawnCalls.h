// The spawn calls every spawn director shares for its meteorites: a spawn angle, and taking a
// meteorite from its pool, setting it up and activating it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Meteorite.h"

namespace mw::SpawnCalls {

// With equal chance an integer angle from 30 to 149 or from 210 to 329 degrees.
int32_t GetRotation();

// Hit points, speed and rewards, as every enemy meteorite takes them.
void Fill(Meteorite& m, int32_t speed, float hp, int32_t exp);

// One of `sprites` at random; an empty slot keeps the template's picture rather than drawing nothing.
inline void PickSprite(SpriteRenderer* sr, std::span<const std::string> sprites) {
    if (sprites.empty()) return;
    int32_t i = Random::Looks().Range(0, static_cast<int32_t>(sprites.size()) - 1);
    const std::string& name = sprites[static_cast<size_t>(i)];
    if (sr && !name.empty()) sr->sprite = name;
}

// A straight mover from `Pool`, placed on the ring and sent off without a turn (it picks its own
// heading on activation).
template <class Pool, size_t N>
void MakeStraight(Vec3 at, float rotation, int32_t speed, float hp, int32_t exp,
                  const std::array<std::string, N>& sprites) {
    auto* m = Pool::instance ? Pool::instance->GetPooledObject() : nullptr;
    if (!m) return;
    m->originalRotation = rotation;
    m->transform().SetPosition(at);
    PickSprite(m->sr, sprites);
    Fill(*m, speed, hp, exp);
    m->object().SetActive(true);
}

}  // namespace mw::SpawnCalls
