/*
 * Steers a physics body at a meteorite and counts its touches down. OnEnable starts Activation,
 * which waits a frame, picks a target and starts Accelerate; FixedUpdate then turns and drives the
 * body. Trigger callbacks lead to Touch, which slows the sphere and either hides it or searches
 * again.
 */
#include "game/skills/ThreeCushion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/enemies/pools/O_threeCushionHitEffect.h"

namespace mw {

namespace {
constexpr float kRadian = 0.017453292f;

// The sphere's local +y in the world.
Vec2 UpOf(const Transform& t) {
    const float a = t.rotation() * kRadian;
    return {-Sin(a), Cos(a)};
}
}  // namespace

void ThreeCushion::OnEnable() {
    currentTarget = nullptr;
    // An entry left from an earlier activation would make OnTriggerExit2D swallow a leaving that
    // should count.
    heard_.clear();
    if (rb) {
        rb->velocity = {};
        rb->angularVelocity = 0.f;
    }
    StartSequence(Activation());
}

Sequence ThreeCushion::Activation() {
    co_await NextFrame();
    speed = startSpeed;
    rotateSpeed = startRotateSpeed;
    NextTarget();
    // NextTarget hides the sphere when it finds nothing, and then there is nothing to accelerate.
    if (!object().activeInHierarchy()) co_return;
    StartSequence(Accelerate());
}

Sequence ThreeCushion::Accelerate() {
    for (;;) {
        co_await Wait(0.02f);
        // From 30, 37 steps of 10 end exactly on 400. The turn rate has no cap and grows until a
        // touch resets it.
        if (speed < topSpeed) speed += 10.f;
        rotateSpeed += 20.f;
    }
}

void ThreeCushion::NextTarget() {
    targets.fill(nullptr);
    std::vector<Collider2D*> found =
        Physics2D::OverlapCircleAll(transform().position().xy(), searchRadius, meteoriteLayer, targets.size());
    if (found.empty()) {
        currentTarget = nullptr;
        object().SetActive(false);
        return;
    }
    for (size_t i = 0; i < found.size() && i < targets.size(); ++i) targets[i] = &found[i]->object();
    if (targets[0]) currentTarget = targets[0];
}

void ThreeCushion::FixedUpdate() {
    if (!currentTarget || !rb) return;
    direction = (currentTarget->transform.position().xy() - transform().position().xy()).Normalized();
    const Vec2 up = UpOf(transform());
    // The cross product is the sine of the angle to the target. Facing up (0, 1) with the target
    // at (1, 0) gives 1, so the body turns clockwise at full rotateSpeed; dead ahead gives 0.
    rotateAmount = direction.x * up.y - direction.y * up.x;
    rb->angularVelocity = -rotateAmount * rotateSpeed;
    rb->velocity = up * speed;
    if (!currentTarget->activeInHierarchy()) NextTarget();
}

void ThreeCushion::OnTriggerEnter2D(Collider2D& other) {
    if (!object().activeInHierarchy() || other.object().tag != "Meteorite") return;
    heard_.push_back(&other);
    Touch();
}

void ThreeCushion::OnTriggerExit2D(Collider2D& other) {
    // A leaving whose start was heard has already been counted; an unheard one counts only if the
    // meteorite is now hidden.
    auto it = std::find(heard_.begin(), heard_.end(), &other);
    if (it != heard_.end()) {
        heard_.erase(it);
        return;
    }
    if (object().activeInHierarchy() && other.object().tag == "Meteorite" && !other.object().activeInHierarchy())
        Touch();
}

void ThreeCushion::Touch() {
    if (auto* pool = O_threeCushionHitEffect::instance)
        if (Object* fx = pool->GetPooledObject()) {
            fx->transform.SetPosition(transform().position());
            fx->SetActive(true);
        }
    if (tcAudioSource && !tcSfx.empty()) tcAudioSource->PlayOneShot(tcSfx);
    speed = startSpeed;
    rotateSpeed = startRotateSpeed;
    count -= 1;
    if (count <= 0) {
        object().SetActive(false);
        return;
    }
    NextTarget();
}

}  // namespace mw
