/*
 * Flies a bonus meteorite across the field and takes it out of play. Enabling it starts two
 * sequences, one for the flight and one for the sparkles. It ends by deactivation, either quietly
 * when its lifetime runs out or with fragments when the beam touches it.
 */
#include "game/enemies/BonusMeteorite.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/enemies/EnemyEffects.h"
#include "game/enemies/pools/O_BonusItemEffect.h"
#include "game/enemies/pools/O_GetItemEffect.h"
#include "game/enemies/pools/O_ItemFragment.h"

namespace mw {

using EnemyEffects::Take;

void BonusMeteorite::OnEnable() {
    // Clears what an earlier flight left, so a reused meteorite stands still through firstDelay.
    direction_ = {};
    if (rb) {
        rb->velocity = {};
        rb->angularVelocity = 0;
    }
    StartSequence(MeteoriteMoving());
    StartSequence(EffectOn());
}

Sequence BonusMeteorite::MeteoriteMoving() {
    co_await Wait(firstDelay);
    // Spawned at 90 degrees, it heads for 270, give or take 2. The angle and speed are read after
    // the wait, so they must be set by then.
    float heading = (originalRotation + 180.f + Random::Range(-2.f, 2.f)) * radian;
    direction_ = {Cos(heading), Sin(heading), 0};
    if (rb) rb->velocity = direction_.xy() * static_cast<float>(speed);
    co_await Wait(lifeTime);
    object().SetActive(false);
}

Sequence BonusMeteorite::EffectOn() {
    for (;;) {
        co_await Wait(effectDelay);
        Vec3 at = transform().position() +
                  Vec3(static_cast<float>(Random::Looks().Range(-4, 4)), static_cast<float>(Random::Looks().Range(-4, 4)), 0);
        EnemyEffects::Show(Take<O_BonusItemEffect>(), at);
    }
}

bool BonusMeteorite::InPlay() const { return object().activeInHierarchy(); }

void BonusMeteorite::PlaceHere(Object* effect) const { EnemyEffects::Show(effect, transform().position()); }

void BonusMeteorite::OnTriggerStay2D(Collider2D& other) {
    if (other.object().tag == "Weapon") MeteoriteDestory();
}

void BonusMeteorite::MeteoriteDestory() {
    // Stay contacts repeat, and the deactivation below makes this test stop a second set of
    // fragments.
    if (!InPlay()) return;
    PlaceHere(Take<O_ItemFragment>());
    object().SetActive(false);
}

void BonusMeteorite::OnGetItemEffect() { PlaceHere(Take<O_GetItemEffect>()); }

}  // namespace mw
