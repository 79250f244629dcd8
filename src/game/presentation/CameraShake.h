// Shakes the game camera's picture for a moment (hits, explosions, lasers) and puts it back at rest.
// Only the picture moves: touches still land where the resting camera puts them.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"

namespace mw {

class CameraShake : public Component, public Singleton<CameraShake> {
public:
    Vec3 originalPos{0, 0, -10};  // the camera's rest position
    // Scaled seconds since the latest shake started; every running shake adds its frame time.
    float elapsed = 0.f;
    float shakedX = 0.f;
    float shakedY = 0.f;

    // Starts a shake of `duration` scaled seconds with offsets up to `magnitude` world units.
    void SubShake(float duration, float magnitude);
    Sequence Shake(float duration, float magnitude);

    // How many shakes are running.
    int running() const { return running_; }

    void OnDisable() override;

private:
    void Rest();
    int running_ = 0;
};

}  // namespace mw
