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

    void FixedUpdate() override;

protected:
    // The meteorite's forward axis (its local up) in world space.
    Vec2 Up() const;

private:
    Vec2 direction;       // unit vector to the target, this step
    float rotateAmount = 0.f;
};

}  // namespace mw
