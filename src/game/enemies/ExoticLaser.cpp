/*
 * Fires a short-lived laser from a random point on a ring towards the origin. Activation runs
 * OnEnable and Targetting, which starts LaserOn; that sequence waits out the warning, raises
 * laserOn, and later hands over to LaserEffectOff, which switches the object off. While laserOn is
 * set, FixedUpdate casts the ray and LaserEffect flickers the picture, so clearing that one flag
 * stops both.
 */
#include "game/enemies/ExoticLaser.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/core/GameManagerBase.h"
#include "game/core/LiveMode.h"
#include "game/core/Planet.h"
#include "game/enemies/EnemyEffects.h"
#include "game/enemies/pools/O_ExplosionEffect.h"

namespace mw {

namespace {
void SetVisible(Transform* t, bool on) {
    if (t) t->object().SetActive(on);
}
void SetVerticalScale(Transform* t, float y) {
    if (t) t->localScale.y = y;
}
}  // namespace

void ExoticLaser::Awake() {
    multipleRadian = 57.29578f;
    if (hitEffect) hitEffect->SetActive(false);
    hitEffectOn = false;
}

void ExoticLaser::Start() {
    isOriginal = LiveMode::Index();
}

void ExoticLaser::OnEnable() {
    if (!targetTransform) {
        if (Planet* planet = Planet::instance) targetTransform = &planet->transform();
        else if (Object* tagged = Scene::Live().FindWithTag("Planet")) targetTransform = &tagged->transform;
    }
    laserOn = false;
    SetVisible(effectTransform, false);
    SetVisible(warningSign, true);
    Targetting();
}

// The ring angle fixes everything else: at 90 degrees the laser sits at (0, 220), fires along (0,
// -1), and the warning appears at (0, 80) with its axis turned to 0.
void ExoticLaser::Targetting() {
    rot = static_cast<float>(Random::Range(0, 359));
    float r = rot * radian;
    vector2 = {-Cos(r), -Sin(r)};
    transform().SetPosition({radius * Cos(r), radius * Sin(r), 0});
    Vec3 from = transform().position();
    Vec3 to = targetTransform ? targetTransform->position() : Vec3{};
    if (effectTransform) effectTransform->SetRotation(Atan2(to.y - from.y, to.x - from.x) * multipleRadian);
    if (warningSign) warningSign->SetPosition({warningRadius * Cos(r), warningRadius * Sin(r), 0});
    if (warningSignAxis) warningSignAxis->SetRotation(rot - 90.f);
    StartSequence(LaserOn());
}

Sequence ExoticLaser::LaserOn() {
    co_await Wait(warningTime);
    SetVisible(warningSign, false);
    laserOn = true;
    // Casting once before the picture is shown gives the beam its length at once; otherwise it
    // could appear with the length left from its last use until the next physics step.
    LaserPhysics();
    SetVisible(effectTransform, true);
    EnemyEffects::Shake(0.5f, 2.f);
    StartSequence(LaserEffect());
    co_await Wait(attackingTime);
    laserOn = false;
    hitEffectOn = false;
    if (hitEffect) hitEffect->SetActive(false);
    StartSequence(LaserEffectOff());
}

void ExoticLaser::FixedUpdate() {
    if (laserOn) LaserPhysics();
}

void ExoticLaser::Update() {
    if (currentCoolTime > 0) currentCoolTime -= Time::deltaTime;
}

void ExoticLaser::LaserPhysics() {
    hit = Physics2D::Raycast(transform().position().xy(), vector2, attackRange, attackLayer);
    if (!hit) return;
    Object& other = hit.collider->object();
    if (other.tag == "Weapon") {
        // The beam ends where the ray was stopped: a block 150 units away gives an x scale of
        // about 20.
        if (effectTransform) effectTransform->localScale = {hit.distance * widthCorrection, 1, 1};
        if (hitEffect) {
            hitEffect->transform.SetPosition({hit.point, hitEffect->transform.position().z});
            // The flag limits SetActive to the step in which blocking begins; later steps just
            // move the spark.
            if (!hitEffectOn) {
                hitEffect->SetActive(true);
                hitEffectOn = true;
            }
        }
    } else if (other.tag == "Planet") {
        // An unblocked beam has a fixed length, (220 - 16) × 0.13333334, or about 27.2.
        if (effectTransform) effectTransform->localScale = {(radius - 16.f) * widthCorrection, 1, 1};
        if (hitEffectOn) {
            if (hitEffect) hitEffect->SetActive(false);
            hitEffectOn = false;
        }
        // The ray may meet the planet on every physics step, so the 0.2 s cooldown spaces the hits
        // out; 0.4 s of firing can still cost more than one life.
        if (currentCoolTime <= 0) {
            currentCoolTime = hitCoolTime;
            if (Planet* planet = Planet::instance) planet->PlanetCrash();
            if (GameManagerBase* gm = isOriginal >= 0 ? LiveMode::Manager() : nullptr) {
                gm->Crashed(1);
            } else {
                Log::Warn("ExoticLaser: no game manager to report the hit to");
            }
            ExplosionEffect(other.transform);
        }
    }
}

void ExoticLaser::ExplosionEffect(Transform& _tr) {
    EnemyEffects::Show(EnemyEffects::Take<O_ExplosionEffect>(), _tr.position(), EnemyEffects::RandomTurn(90.f, 4));
}

Sequence ExoticLaser::LaserEffect() {
    SetVerticalScale(effectTransform, 2.f);
    co_await Wait(0.02f);
    static constexpr float kFlicker[] = {1.2f, 0.8f, 1.0f, 0.9f};
    while (laserOn) {
        for (float y : kFlicker) {
            SetVerticalScale(effectTransform, y);
            co_await Wait(0.02f);
        }
    }
}

// Halves the height every 0.05 s: 0.5, 0.25, 0.125, 0.0625, and at 0.03125 the loop ends, about
// 0.25 s in all.
Sequence ExoticLaser::LaserEffectOff() {
    float y = 1.f;
    SetVerticalScale(effectTransform, y);
    for (;;) {
        co_await Wait(0.05f);
        y *= 0.5f;
        if (y <= 0.05f) break;
        SetVerticalScale(effectTransform, y);
    }
    object().SetActive(false);
}

}  // namespace mw
