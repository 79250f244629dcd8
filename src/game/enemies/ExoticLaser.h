// The enemy laser: a warning on a random point of the spawn ring, then a beam at the planet that
// costs lives unless the weapon beam blocks it.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/physics/RaycastHit2D.h"

namespace mw {

class Object;
class Transform;

class ExoticLaser : public Component {
public:
    static constexpr float radian = 0.017453292f;
    static constexpr float widthCorrection = 0.13333334f;  // beam picture x scale per world unit
    static constexpr float warningTime = 2.f;              // scaled seconds
    static constexpr float warningRadius = 80.f;           // world units from the centre

    Transform* effectTransform = nullptr;  // scene: the beam picture (x scale = length)
    Transform* targetTransform = nullptr;  // scene, or found by the tag "Planet"
    uint32_t attackLayer = 0;              // scene: layers the ray sees (weapon beam, planet)
    Transform* warningSign = nullptr;      // scene
    Transform* warningSignAxis = nullptr;  // scene: the marker's pivot
    Object* hitEffect = nullptr;           // scene: spark where the weapon beam blocks the laser

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;

    void Targetting();
    void LaserPhysics();
    void ExplosionEffect(Transform& _tr);
    Sequence LaserOn();
    Sequence LaserEffect();
    Sequence LaserEffectOff();

    bool laserIsOn() const { return laserOn; }
    bool hitEffectIsOn() const { return hitEffectOn; }
    float firingAngle() const { return rot; }
    Vec2 firingDirection() const { return vector2; }

private:
    RaycastHit2D hit;
    float attackRange = 500.f;    // world units
    float attackingTime = 0.4f;   // scaled seconds of firing
    float currentCoolTime = 0.f;  // scaled seconds until another life may go
    float hitCoolTime = 0.2f;     // scaled seconds
    int32_t isOriginal = 0;       // 0 original mode, 1 speed mode, 2 tutorial
    bool laserOn = false;
    bool hitEffectOn = false;
    float radius = 220.f;         // world units from the origin
    float multipleRadian = 57.29578f;
    float rot = 0.f;              // degrees
    Vec2 vector2;                 // unit firing direction
};

}  // namespace mw
