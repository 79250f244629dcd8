/*
 * Scrolls the ground and fires the support laser, each from its own endless sequence. Enabling the
 * planet starts the scroll, while PlanetLaser() has to be started by a caller and then tries a
 * shot after each delay. A shot needs a collider in range and a game in play.
 */
#include "game/core/Planet.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/core/LiveMode.h"
#include "game/core/WeaponController.h"
#include "game/presentation/CameraShake.h"

namespace mw {

void Planet::Awake() {
    if (laser) laser->SetActive(false);
    freezeCount = 2;
    planetLaserDelay = 2.f;
    freezeDelay = 8.f;
    multipleRadian = 57.29578f;
}

void Planet::OnEnable() { StartSequence(GroundRotation()); }

void Planet::PlanetCrash() {
    if (planetAudioSource && !planetCrashSfx.empty()) planetAudioSource->PlayOneShot(planetCrashSfx);
}

Sequence Planet::GroundRotation() {
    // Read once, so a later change of rotateSpeed waits for the next start of this sequence.
    const float period = rotateSpeed;
    float a = static_cast<float>(Random::Looks().Range(-32, 31));
    for (size_t i = 0; i < 2 && i < grounds.size(); ++i)
        if (grounds[i]) grounds[i]->localPosition.x += a;
    for (;;) {
        for (Transform* g : grounds) {
            if (!g) continue;
            g->localPosition.x -= 1.f;
            // A tile at -64 steps to -65 and wraps to 63, which keeps the pace even across the
            // jump.
            if (g->localPosition.x < -64.f) g->localPosition.x += 128.f;
        }
        co_await Wait(period);
    }
}

Sequence Planet::PlanetLaser() {
    for (;;) {
        co_await Wait(planetLaserDelay);
        PlanetLaserOn();
    }
}

void Planet::PlanetLaserOn() {
    Vec2 centre = object().transform.position().xy();
    Collider2D* target = Physics2D::OverlapCircle(centre, WeaponController::maxDistance, meteoriteLayer);
    // A shot without a target is dropped, and PlanetLaser() waits a full delay before the next
    // try.
    if (!target || !LiveMode::OnGame()) return;
    Vec3 p = target->object().transform.position();
    float theta = Atan2(p.y, p.x);
    // A target straight above the origin gives 90 - 90 = 0 degrees, one on +x gives -90.
    if (laserTransform) laserTransform->localRotation = theta * multipleRadian - 90.f;
    if (laser) {
        // A shot while the last one still shows starts it over.
        laser->SetActive(false);
        laser->SetActive(true);
    }
    if (CameraShake::instance) CameraShake::instance->SubShake(0.1f, 2.f);
    if (planetAudioSource && !planetLaserSfx.empty()) planetAudioSource->PlayOneShot(planetLaserSfx);
    ++laserShots;
}

}  // namespace mw
