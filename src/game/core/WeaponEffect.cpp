/*
 * Stretches the beam between the two weapon ends while one is held, and has it parked otherwise.
 * Update() sets position, rotation and length, while Flicker() runs alongside and changes only the
 * thickness. With activeOverheat set, Update() also runs the timer that starts Overheat().
 */
#include "game/core/WeaponEffect.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Time.h"
#include "game/core/LiveMode.h"
#include "game/core/TouchControl.h"
#include "game/core/WeaponController.h"
#include "game/presentation/CameraShake.h"

namespace mw {

void WeaponEffect::Awake() {
    activeLengthDamage = false;
    currentLengthMagnification = 1.f;
    lengthConst = 0.f;
    currentOverheatMagnification = 1.f;
    multipleRadian = 57.29578f;
}

void WeaponEffect::OnEnable() {
    overheatTimer = 0.f;
    if (overheatEffect) overheatEffect->SetActive(false);
    StartSequence(Flicker());
}

void WeaponEffect::Update() {
    Transform& t = object().transform;
    if (TouchControl::tc <= 0) {
        if (WeaponController::instance) WeaponController::instance->WeaponOff();
    } else if (weaponA && weaponB) {
        Vec3 a = weaponA->transform.position();
        Vec3 b = weaponB->transform.position();
        effectRotation = Atan2(b.y - a.y, b.x - a.x) * multipleRadian;
        // Ends 128 units apart give 128 / 64 = 2, so the beam spans exactly the gap.
        effectWidth = Vec2::Distance(a.xy(), b.xy()) * widthCorrection;
        t.localPosition = {(a.x + b.x) / 2.f, (a.y + b.y) / 2.f, 0};
        // The y scale is carried over because Flicker() drives it.
        t.localScale = {effectWidth, t.localScale.y, 1};
        t.localRotation = effectRotation;
    }
    if (activeOverheat) overheatTimer += Time::deltaTime;
    // Setting onOverheat before the start keeps later frames, whose timer is still above 3, from
    // starting a second sequence.
    if (overheatTimer > 3.f && !onOverheat && LiveMode::OnGame()) {
        onOverheat = true;
        StartSequence(Overheat());
    }
}

Sequence WeaponEffect::Flicker() {
    Transform& t = object().transform;
    const float steps[] = {1.1f, 0.9f, 1.0f, 0.9f};
    for (;;) {
        for (float y : steps) {
            t.localScale.y = y;
            co_await Wait(0.02f);
        }
    }
}

Sequence WeaponEffect::Overheat() {
    if (overheatEffect) overheatEffect->SetActive(true);
    if (CameraShake::instance) CameraShake::instance->SubShake(0.2f, 2.f);
    if (overheatEffect) overheatEffect->transform.localScale = {4, 4, 1};
    co_await Wait(0.02f);
    const float steps[] = {2.1f, 1.9f, 2.0f, 1.9f};
    for (;;) {
        // Tested once per round of four steps, so after onOverheat is cleared the pulse can run on
        // for about 0.08 scaled seconds.
        if (!onOverheat) co_return;
        for (float y : steps) {
            if (overheatEffect) overheatEffect->transform.localScale = {4, y, 1};
            co_await Wait(0.02f);
        }
    }
}

}  // namespace mw
