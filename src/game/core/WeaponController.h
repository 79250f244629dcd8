// Parks the beam far outside the field while no weapon end is held.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace mw {

class Object;

class WeaponController : public Component, public Singleton<WeaponController> {
public:
    // A copy of the ring's radii that the expansion skill leaves alone (the planet laser reads it).
    static inline float maxDistance = 96.f;
    static inline float minDistance = 48.f;

    Object* weaponEffect = nullptr;  // the beam object, scene
    Vec2 screenOffPosition{95226.f, 95226.f};

    void Start() override;
    void WeaponOff();
};

}  // namespace mw
