// Steering towards the planet every physics step at a fixed turn speed, for the meteorites of any
// mode (`Base` is the mode's meteorite).
#pragma once

#include "engine/Math.h"

namespace mw {

class Transform;

template <class Base>
class HomingMover : public Base {
public:
    float rotateSpeed = 0.f;               // degrees per second per unit of turn demand; set by the spawner
    Transform* targetTransform = nullptr;  // found by the tag "Planet" when not set
    Transform* hpBarRotation = nullptr;    // scene; holder of the hit-point bar, kept level (none in some modes)

    void FixedUpdate() override;
    // Levels the bar again after the physics steps have turned the meteorite, so it is drawn level.
    void Update() override;

protected:
    // The meteorite's forward axis (its local up) in world space.
    Vec2 Up() const;
    void KeepBarLevel();

private:
    Vec2 direction;       // unit vector to the target, this step
    float rotateAmount = 0.f;
};

}  // namespace mw
