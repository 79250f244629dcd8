// Taking an effect from its pool and showing it at a place: the one step every enemy repeats.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"

namespace mw::EnemyEffects {

// A free object of the pool, or null when the pool is missing or full and may not grow.
template <class Pool>
auto* Take() {
    Pool* pool = Pool::instance;
    return pool ? pool->GetPooledObject() : nullptr;
}

// Places a pooled object at a world position and turn (degrees), then activates it.
inline void Show(Object* o, Vec3 position, float degrees = 0.f) {
    if (!o) return;
    o->transform.SetPosition(position);
    o->transform.SetRotation(degrees);
    o->SetActive(true);
}

// A random multiple of `step` degrees below `count` × `step`: an effect's turn, drawn for looks only.
inline float RandomTurn(float step, int count) { return step * static_cast<float>(Random::Looks().Range(0, count - 1)); }

// Starts a camera shake when the scene has a camera shake.
void Shake(float duration, float magnitude);

}  // namespace mw::EnemyEffects
