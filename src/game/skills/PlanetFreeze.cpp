/*
 * A repeating timer starts one freeze per period while the game is live. Each freeze takes pooled
 * fields, records them in the planet's list, then replaces the listed fields with pooled ice and
 * empties the list.
 */
#include "game/skills/PlanetFreeze.h"

#include <cmath>
#include <vector>

#include "engine/Object.h"
#include "engine/Random.h"
#include "game/core/LiveMode.h"
#include "game/core/Planet.h"
#include "game/enemies/pools/O_FreezeEffect.h"
#include "game/enemies/pools/O_IceFragment.h"
#include "game/skills/Freeze.h"

namespace mw::PlanetFreeze {

Sequence Freeze(Planet& planet) {
    for (;;) {
        co_await Wait(planet.freezeDelay);
        // The freeze runs as its own sequence, so its placing and hold do not lengthen the timer's
        // period.
        if (LiveMode::OnGame()) planet.object().StartSequence(FreezeOn(planet));
    }
}

Sequence FreezeOn(Planet& planet) {
    for (int32_t i = 0; i < planet.freezeCount; ++i) {
        mw::Freeze* field = O_FreezeEffect::instance ? O_FreezeEffect::instance->GetPooledObject() : nullptr;
        if (field) {
            const float r = static_cast<float>(kBandCentre + Random::Range(-kBandHalfWidth, kBandHalfWidth));
            const float theta = Random::Range(0.f, 360.f) * Planet::radian;
            field->object().transform.SetPosition({r * Cos(theta), r * Sin(theta), 0.f});
            planet.freezes.push_back(&field->object());
            field->object().SetActive(true);
        }
        // Waited even when the pool gave no field, so the timing stays the same.
        co_await Wait(kPlaceStep);
    }
    co_await Wait(kHold);
    for (Object* field : planet.freezes) {
        if (!field) continue;
        if (Object* ice = O_IceFragment::instance ? O_IceFragment::instance->GetPooledObject() : nullptr) {
            ice->transform.SetPosition(field->transform.position());
            ice->SetActive(true);
        }
        field->SetActive(false);
    }
    // Otherwise the next freeze would shatter these same objects again.
    planet.freezes.clear();
}

}  // namespace mw::PlanetFreeze
