#include "game/presentation/CameraShake.h"

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "game/meta/PlayerStore.h"

namespace mw {

void CameraShake::SubShake(float duration, float magnitude) {
    if (!object().activeInHierarchy()) return;
    // The player may turn the shake off in the settings (a game without the menu shakes).
    if (const PlayerStore* store = PlayerStore::Current(); store && !store->extraSettings.screenShake) return;
    StartSequence(Shake(duration, magnitude));
}

Sequence CameraShake::Shake(float duration, float magnitude) {
    ++running_;
    elapsed = 0.f;
    while (elapsed < duration) {
        shakedX = magnitude * Random::Looks().Range(-1.f, 1.f);
        shakedY = magnitude * Random::Looks().Range(-1.f, 1.f);
        Camera::shake = {shakedX, shakedY};
        elapsed += Time::deltaTime;
        co_await NextFrame();
    }
    --running_;
    // A shake that ends while another still runs leaves the camera to that one.
    if (running_ == 0) Rest();
}

void CameraShake::Rest() {
    shakedX = shakedY = 0.f;
    Camera::shake = {0, 0};
    Camera::position = {originalPos.x, originalPos.y};
}

void CameraShake::OnDisable() {
    // Stopped shakes must not leave the camera off its rest position (the camera outlives scenes).
    running_ = 0;
    Rest();
}

}  // namespace mw
